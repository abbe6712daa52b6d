#include "Panel.h"
#include "../MainWindow.h"
