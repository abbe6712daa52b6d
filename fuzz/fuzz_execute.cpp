// Runs arbitrary RAM, register and flag contents through the runner for up to a thousand steps,
// with hardware-timer ticks, heater ticks and keys mixed in. A fault is answered by clearing the
// error state, so that the run goes on from wherever the faulty instruction left the machine.
//
// Input: 256 cells, 7 registers (AL BL CL DL IP SP SR), the timer period in steps (bits 0..3 + 1;
// bit 7: the runner has a display to tell, as in the workbench), the heater period (bits 0..3 + 1;
// bit 7: the steps between ticks run as one stretch, as in the batch tool), then the keys that
// answer IN 00 in turn (27 is Esc, as is running out of keys).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/MachineSnapshot.h"
#include "runner/Runner.h"

namespace {

using namespace ferrule;
using fuzz::MachineSnapshot;
using fuzz::TakeSnapshot;

constexpr size_t kRegistersAt = 256;
constexpr size_t kTimerAt = kRegistersAt + kRegisterCount;
constexpr size_t kHeaterAt = kTimerAt + 1;
constexpr size_t kKeysAt = kHeaterAt + 1;
constexpr unsigned kSteps = 1000;

// The invariants: the registers in range (see RegistersInRange) and the snake inside its field.
void Check(const Runner& r, const MachineSnapshot& state) {
    const MazeModel& maze = r.devices().model<MazeModel>();
    if (!fuzz::RegistersInRange(state) || maze.snakeX < 7 || maze.snakeX > 193 || maze.snakeY < 7 || maze.snakeY > 194)
        __builtin_trap();
}

// One runner for every input: building a runner (the maze's trail storage above all) costs far
// more than a short run. Each input starts from an empty assembly and fresh devices, and that state
// is made again at its end, so that the memory an input took is given back within it.
struct Shared {
    Shared() { Reset(); }
    void Reset() {
        // The list file back to its header and one report, as the Assemble command leaves it for
        // an empty source, unless no fault has added to it.
        if (runner.assembler().listFile().size() != resetListLines) {
            (void)runner.assemble("", 1);
            resetListLines = runner.assembler().listFile().size();
        }
        // Each cell stands for one character of source, so the current-instruction display has a
        // selection to make; an assembly clears the map.
        SourceMap& map = runner.assembler().sourceMap();
        if (map.span(0).length == 0)
            for (int a = 0; a < 256; ++a) map.set(a, {a, 1}, {});
        runner.devices().restart();
        runner.setLastShownIP(0);
    }

    RunnerDisplay display; // shows nothing, but makes the runner do a display's work at every step
    Runner runner;
    size_t resetListLines = 0;
    // Every cell assembled; the values come from the input.
    ProgramImage image = [] {
        ProgramImage cells;
        for (CellImage& cell : cells) cell = {CellState::Assembled, 0};
        return cells;
    }();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kKeysAt) return 0;
    static Shared shared;
    Runner& r = shared.runner;
    Machine& m = r.machine();
    r.setDisplay((data[kTimerAt] & 0x80) != 0 ? &shared.display : nullptr);

    ProgramImage& image = shared.image;
    for (size_t a = 0; a < image.size(); ++a) image[a].value = static_cast<int8_t>(data[a]);
    m.loadProgram(image);
    m.setNoError(true);
    for (int i = 0; i < kRegisterCount; ++i)
        m.loadRegister(i, static_cast<int8_t>(data[kRegistersAt + static_cast<size_t>(i)]));
    const unsigned timerEvery = data[kTimerAt] % 16 + 1;
    const unsigned heaterEvery = data[kHeaterAt] % 16 + 1;
    const bool stretches = (data[kHeaterAt] & 0x80) != 0;
    size_t nextKey = kKeysAt;
    m.setRunning(true);

    // The machine advances by one step, or by a stretch of steps up to the next tick. A single step
    // that leaves the machine exactly as it found it (a fault, HALT, a division by zero, a jump to
    // itself) does so every time: the machine stands still, and its steps are skipped until a timer
    // tick moves it on. Without I no tick ever will, and neither will a tick that leaves it as it
    // was: the input ends there.
    MachineSnapshot before;
    MachineSnapshot after;
    bool standing = false;
    unsigned steps = 0;
    while (steps < kSteps) {
        if (!m.noError()) {
            // A fault of the last step or tick: clear it and go on from where it left the machine.
            m.setNoError(true);
            m.setRunning(true);
        }
        if (standing) {
            ++steps;
        } else {
            TakeSnapshot(m, before);
            Check(r, before); // the state the last tick left
            uint64_t executed = 0;
            StepResult result;
            if (stretches) {
                const unsigned toTimer = timerEvery - steps % timerEvery;
                const unsigned toHeater = heaterEvery - steps % heaterEvery;
                result = r.run(std::min({toTimer, toHeater, kSteps - steps}), executed);
            } else {
                // The batch tool asks nextReadsKeyboard before it runs; the step must agree with it.
                const bool readsKey = m.nextReadsKeyboard();
                result = r.step();
                if (readsKey != (result == StepResult::WaitsForKey)) __builtin_trap();
                if (result != StepResult::WaitsForKey) executed = 1;
            }
            if (result == StepResult::WaitsForKey) {
                std::optional<uint8_t> key; // Esc, also when the keys have run out
                if (nextKey < size && data[nextKey] != 27) key = data[nextKey];
                if (nextKey < size) ++nextKey;
                (void)r.stepWithKey(key);
                ++executed;
            }
            TakeSnapshot(m, after);
            Check(r, after);
            standing = executed == 1 && after == before;
            steps += static_cast<unsigned>(executed);
        }
        bool ticked = false;
        if (steps % timerEvery == 0) {
            m.setRunning(true); // a tick is taken only during a run
            ticked = r.timerInterrupt() != InterruptResult::NotTaken;
        }
        if (steps % heaterEvery == 0) r.devices().model<HeaterModel>().tick();
        if (standing) {
            if ((m.reg(SR) & kFlagI) == 0) break;
            if (ticked) {
                TakeSnapshot(m, before);
                Check(r, before);
                if (before == after) break;
                standing = false;
            }
        }
    }
    TakeSnapshot(m, after);
    Check(r, after); // the state the last step or tick left
    shared.Reset();
    return 0;
}
