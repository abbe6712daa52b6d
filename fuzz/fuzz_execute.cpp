// Assembles a valid program, then executes up to a few thousand instructions from arbitrary RAM,
// register and flag contents, with hardware-timer ticks, heater ticks and keys mixed in.

#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/Taaa.h"

namespace {

struct FuzzDisplay : ferrule::MachineDisplay {
    ferrule::Taaa* machine = nullptr;
    const uint8_t* keys = nullptr;
    size_t keyCount = 0;
    size_t nextKey = 0;
    void waitForKey() override {
        const int c = nextKey < keyCount ? keys[nextKey++] : 27;
        machine->KeyTyped(c);
    }
};

const char* const kProgram =
    "start: mov al,0\n"
    "loop: inc al\n"
    " cmp al,10\n"
    " jnz loop\n"
    " jmp start\n"
    "end\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 256 + 7 + 2) return 0;
    FuzzDisplay display;
    ferrule::Taaa m(&display);
    display.machine = &m;
    const std::string source = kProgram;
    if (!m.AssembleSource(source, source.size())) __builtin_trap(); // the fixed program must assemble

    for (int a = 0; a < 256; ++a) m.WriteRam(a, static_cast<int8_t>(data[a]));
    for (int r = 0; r < 7; ++r) m.SetRegister(r, static_cast<int8_t>(data[256 + r]), false);
    const unsigned timerEvery = data[263] % 16 + 1;
    const unsigned heaterEvery = data[264] % 16 + 1;
    display.keys = data + 265;
    display.keyCount = size - 265;

    m.running = true;
    for (unsigned step = 1; step <= 4000; ++step) {
        if (!m.noError) { m.noError = true; m.running = true; }
        m.ExecuteInstruction();
        if (step % timerEvery == 0) { m.running = true; m.TimerHWTimer(); }
        if (step % heaterEvery == 0) m.devices.heater.Timer1Timer();
        for (int r = 0; r < 7; ++r) {
            // IP is held unsigned after a transfer of control; every other register is a signed byte.
            const int high = r == ferrule::IP ? 255 : 127;
            if (m.reg[r] < -128 || m.reg[r] > high) __builtin_trap();
        }
        if (m.devices.maze.snakeX < 7 || m.devices.maze.snakeX > 193 || m.devices.maze.snakeY < 7 ||
            m.devices.maze.snakeY > 194)
            __builtin_trap();
    }
    return 0;
}
