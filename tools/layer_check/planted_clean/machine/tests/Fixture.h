#pragma once
#include "../Machine.h"
