#pragma once
// The traffic lights in words, for a screen reader and for any page that shows the same state as text.

#include <string>

#include "devices/traffic_lights/TrafficLightsModel.h"

namespace ferrule {

// "Left lights: red. Right lights: green." — each set's lit lamps from the top ("red and yellow"),
// "off" when none is lit.
[[nodiscard]] std::string describe(const TrafficLightsModel& model);

} // namespace ferrule
