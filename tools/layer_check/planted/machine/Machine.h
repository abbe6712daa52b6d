// Only allowed includes; the faulty ones below are commented out.
#pragma once

#include <vector>
/* An include inside a block comment is not read:
#include "workbench/MainWindow.h"
#include <QString>
*/
// #include "runner/Runner.h"
#include "machine/Registers.h"
