#pragma once
// The two seven-segment displays in words, for a screen reader and for any page that shows the same
// state as text.

#include <cstdint>
#include <string>

#include "devices/seven_segment/SevenSegmentModel.h"

namespace ferrule {

// One display's pattern (bit 0, which selects the display, ignored): "3" for a digit's pattern,
// "blank" for none lit, otherwise its lit segments by their letters, "segments a, b and g".
[[nodiscard]] std::string describeSegments(uint8_t pattern);

// "Left display shows 3, right display shows 7"; "Left display shows segments a and d, right
// display is blank".
[[nodiscard]] std::string describe(const SevenSegmentModel& model);

} // namespace ferrule
