#pragma once
#include "workbench/tools/Tool.h"
