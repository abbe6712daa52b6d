#pragma once
#include "workbench/panels/Panel.h"
#include <QMainWindow>
