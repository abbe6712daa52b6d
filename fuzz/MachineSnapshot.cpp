/*
 * Copies the registers and 256 RAM cells for later comparison, and checks copied registers against
 * their ranges.
 */
#include "fuzz/MachineSnapshot.h"

namespace ferrule::fuzz {

void TakeSnapshot(const Machine& machine, MachineSnapshot& snapshot) {
    snapshot.registers = machine.registers();
    for (int a = 0; a < 256; ++a) snapshot.cells[static_cast<size_t>(a)] = machine.readRam(a);
}

bool RegistersInRange(const MachineSnapshot& snapshot) {
    for (int i = 0; i < kRegisterCount; ++i) {
        const int16_t value = snapshot.registers[static_cast<size_t>(i)];
        // A value of 200 passes in IP but fails elsewhere.
        if (value < -128 || value > (i == IP ? 255 : 127)) return false;
    }
    return true;
}

} // namespace ferrule::fuzz
