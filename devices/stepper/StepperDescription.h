#pragma once
// The stepper motor in words, for a screen reader and for any page that shows the same state as text.

#include <string>

#include "devices/stepper/StepperModel.h"

namespace ferrule {

// "Rotor at position 1 of 8, coils 0001." — the half-step position of the rotor's pattern and the
// four coil bits, the highest first.
[[nodiscard]] std::string describe(const StepperModel& model);

} // namespace ferrule
