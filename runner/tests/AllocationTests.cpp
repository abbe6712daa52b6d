// The runner's step with the device models on the ports allocates nothing: a continuous run at the
// shortest clock interval executes hundreds of instructions a second, each with its register, cell
// and device updates.

#include <gtest/gtest.h>

#include <vector>

#include "machine/tests/CountingNew.h"
#include "runner/Runner.h"

using namespace ferrule;

namespace {

constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }

TEST(Allocation, TheCommonInstructionsWithTheirDevicesAllocateNothing) {
    Runner r;
    ProgramImage image;
    // loop: INC AL; ADD BL,CL; MOV [C4],AL; CMP AL,[C4]; MOV DL,[BL]; PUSH AL; CALL 40; POP BL;
    //       OUT 01; OUT 02; OUT 03; OUT 05; IN 03; JMP loop        40: PUSHF; POPF; STI; CLI; RET
    const std::vector<int> loop = {0xA4, 0x00, 0xA0, 0x01, 0x02, 0xD2, 0xC4, 0x00, 0xDC, 0x00, 0xC4,
                                   0xD3, 0x03, 0x01, 0xE0, 0x00, 0xCA, 0x40, 0xE1, 0x01, 0xF1, 0x01,
                                   0xF1, 0x02, 0xF1, 0x03, 0xF1, 0x05, 0xF0, 0x03, 0xC0, 0xE2};
    const std::vector<int> sub = {0xEA, 0xEB, 0xFC, 0xFD, 0xCB};
    for (size_t a = 0; a < image.size(); ++a) {
        int b = a < loop.size() ? loop[a] : 0;
        if (a >= 0x40 && a < 0x40 + sub.size()) b = sub[a - 0x40];
        image[a] = {CellState::Assembled, S(b)};
    }
    r.machine().loadProgram(image);
    r.machine().setNoError(true);
    for (int i = 0; i < 100; ++i) r.step(); // the devices' readouts take their first values
    const long before = gAllocations;
    for (int i = 0; i < 10000; ++i) r.step();
    const long allocated = gAllocations - before;
    ASSERT_TRUE(r.machine().noError()) << r.machine().faultMessage();
    EXPECT_EQ(allocated, 0);
}

} // namespace
