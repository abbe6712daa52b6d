#pragma once
#include "workbench/menus/Menu.h"
