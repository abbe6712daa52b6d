#pragma once
#include "LampModel.h"
#include <QWidget>
