#include "devices/lamp/LampWindow.h"
#include "machine/Machine.h"
#include <QApplication>
