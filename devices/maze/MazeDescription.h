#pragma once
// The snake in words, for a screen reader and for any page that shows the same state as text.

#include <string>

#include "devices/maze/MazeModel.h"

namespace ferrule {

// "Snake head at x 20, y 20." in the field's pixels (x to the right, y down).
[[nodiscard]] std::string describe(const MazeModel& model);

} // namespace ferrule
