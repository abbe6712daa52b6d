#include "machine/Machine.h"
#include "devices/maze/MazeModel.h"
