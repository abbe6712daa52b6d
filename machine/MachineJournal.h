#pragma once
// What one step of the machine changed, written down before it changed it, so that the step can be
// taken back exactly: the seven registers as the step found them, the run state, and every RAM
// cell as it stood before a store. A store never changes the source map, so no span or token is
// kept: the cell's state says whether the map's text shows. The machine fills a journal only while one is attached (Machine::setJournal).

#include <array>
#include <cstdint>
#include <vector>

#include "machine/Machine.h"

namespace ferrule {

struct CellBefore {
    uint8_t address = 0;
    CellState state = CellState::Empty;
    int16_t value = 0;
    friend bool operator==(const CellBefore&, const CellBefore&) = default;
};

struct MachineJournal {
    // Room for the stores of any one step (an instruction stores at most one cell), so that filling
    // the journal never allocates.
    static constexpr size_t kReservedCells = 4;
    MachineJournal() { cells.reserve(kReservedCells); }

    std::array<int16_t, kRegisterCount> registers{};
    bool running = false;
    bool noError = false;
    const char* fault = nullptr;
    std::vector<CellBefore> cells; // in the order of the stores
};

} // namespace ferrule
