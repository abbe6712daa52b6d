#include "devices/stepper/StepperDescription.h"

#include <array>

namespace ferrule {

std::string describe(const StepperModel& model) {
    // The half-step order of the rotor's patterns, as the model turns through them.
    static constexpr std::array<int, 8> kOrder{1, 3, 2, 6, 4, 12, 8, 9};
    int position = 0;
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == model.rotorState) position = static_cast<int>(i) + 1;
    std::string coils;
    for (int bit = 3; bit >= 0; --bit) coils += (model.rotorState >> bit) & 1 ? '1' : '0';
    return "Rotor at position " + std::to_string(position) + " of 8, coils " + coils + ".";
}

} // namespace ferrule
