#include "MazeModel.h"
#include "runner/Runner.h"
#include <QWidget>
