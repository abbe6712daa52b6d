#include "MazeModel.h"
