#pragma once
#include "workbench/tabs/Tab.h"
