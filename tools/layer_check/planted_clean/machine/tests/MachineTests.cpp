#include "machine/Machine.h"
#include "Fixture.h"
#include <gtest/gtest.h>
