// Machines share nothing: several run at once on separate threads (as the lab checks run a class)
// and each ends exactly where the same program ends when it runs alone.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "machine/Machine.h"

using namespace ferrule;

namespace {

// loop: INC AL; MOV [80],AL; PUSH AL; POP BL; ADD CL,BL; JNZ loop;  HALT
ProgramImage CountingProgram(int start) {
    const std::vector<int> code = {0xD0, 0x00, start, 0xA4, 0x00, 0xD2, 0x80, 0x00, 0xE0,
                                   0x00, 0xE1, 0x01,  0xA0, 0x02, 0x01, 0xC2, 0xF4, 0x00};
    ProgramImage image;
    for (size_t a = 0; a < image.size(); ++a) {
        const int b = a < code.size() ? code[a] : 0;
        image[a] = {CellState::Assembled, static_cast<int16_t>(static_cast<int8_t>(b))};
    }
    return image;
}

struct Outcome {
    std::array<int16_t, 7> registers{};
    int16_t cell80 = 0;
    long steps = 0;
    bool operator==(const Outcome&) const = default;
};

Outcome RunToHalt(int start) {
    Machine m;
    m.loadProgram(CountingProgram(start));
    m.setNoError(true);
    m.setRunning(true);
    Outcome o;
    while (m.running() && o.steps < 100000) {
        m.step();
        ++o.steps;
    }
    o.registers = m.registers();
    o.cell80 = m.readRam(0x80);
    return o;
}

TEST(Threads, MachinesRunAtOnceWithoutTouchingEachOther) {
    std::vector<Outcome> alone;
    for (int start = 0; start < 8; ++start) alone.push_back(RunToHalt(start * 7));
    for (int round = 0; round < 3; ++round) {
        std::vector<Outcome> together(8);
        std::vector<std::thread> threads;
        for (int start = 0; start < 8; ++start)
            threads.emplace_back([&together, start] { together[static_cast<size_t>(start)] = RunToHalt(start * 7); });
        for (auto& t : threads) t.join();
        EXPECT_EQ(together, alone);
    }
    EXPECT_GT(alone[1].steps, 10); // the programs did run their loops
}

} // namespace
