#pragma once
#include "machine/Machine.h"
