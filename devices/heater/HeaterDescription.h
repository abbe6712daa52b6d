#pragma once
// The heater and its thermostat in words, for a screen reader and for any page that shows the same
// state as text.

#include <string>

#include "devices/heater/HeaterModel.h"

namespace ferrule {

// "Heater off. Temperature 19 degrees, thermostat 22 degrees." (whole degrees, rounded).
[[nodiscard]] std::string describe(const HeaterModel& model);

} // namespace ferrule
