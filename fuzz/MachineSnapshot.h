#pragma once
// What the CPU sees of the machine: its registers and the values of its RAM cells. The fuzzer takes
// one before every step to tell a step that changed nothing.

#include <array>
#include <cstdint>

#include "machine/Machine.h"

namespace ferrule::fuzz {

struct MachineSnapshot {
    std::array<int16_t, kRegisterCount> registers{};
    std::array<int16_t, 256> cells{};
    bool operator==(const MachineSnapshot&) const = default;
};

// Built without instrumentation: a loop over RAM at every step would cost more than the step, and
// its branches tell the fuzzer nothing about the program under test.
void TakeSnapshot(const Machine& machine, MachineSnapshot& snapshot);

// Every register other than IP within -128..127 (a signed byte); IP within -128..255, since it is
// held unsigned after a transfer of control.
[[nodiscard]] bool RegistersInRange(const MachineSnapshot& snapshot);

} // namespace ferrule::fuzz
