#include "machine/Machine.h"

// Neither a comment opener in a string nor a raw string may hide the include below.
static const char* opener = "/*";
static const char* text = R"x(
#include "workbench/Hidden.h"
)x";
#include "workbench/MainWindow.h"
