// The instruction loop allocates nothing: a continuous run at the shortest clock interval executes
// hundreds of instructions a second, and the batch tool millions, each with its register and cell
// updates. (The same loop through the runner, with the device models on the ports, is checked in
// the runner's tests.)

#include <gtest/gtest.h>

#include "machine/MachineJournal.h"
#include "machine/tests/CountingNew.h"
#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

TEST(Allocation, TheCommonInstructionsAllocateNothing) {
    Cpu t;
    // loop: INC AL; ADD BL,CL; MOV [C4],AL; CMP AL,[C4]; MOV DL,[BL]; PUSH AL; CALL 40; POP BL;
    //       OUT 01; OUT 02; OUT 03; OUT 05; IN 03; JMP loop        40: PUSHF; POPF; STI; CLI; RET
    t.Poke(0x00, {0xA4, 0x00, 0xA0, 0x01, 0x02, 0xD2, 0xC4, 0x00, 0xDC, 0x00, 0xC4, 0xD3, 0x03, 0x01, 0xE0, 0x00,
                  0xCA, 0x40, 0xE1, 0x01, 0xF1, 0x01, 0xF1, 0x02, 0xF1, 0x03, 0xF1, 0x05, 0xF0, 0x03, 0xC0, 0xE2});
    t.Poke(0x40, {0xEA, 0xEB, 0xFC, 0xFD, 0xCB});
    t.m.setBus(nullptr); // the ports answer nothing; the recording bus would allocate its events
    for (int i = 0; i < 100; ++i) t.Step();
    const long before = gAllocations;
    for (int i = 0; i < 10000; ++i) t.Step();
    const long allocated = gAllocations - before;
    ASSERT_TRUE(t.m.noError()) << t.Message();
    EXPECT_EQ(allocated, 0);

    // With a journal attached (the workbench's step back), filling it allocates nothing either.
    MachineJournal journal;
    t.m.setJournal(&journal);
    const long journalled = gAllocations;
    for (int i = 0; i < 10000; ++i) t.Step();
    ASSERT_TRUE(t.m.noError()) << t.Message();
    EXPECT_EQ(gAllocations - journalled, 0);
}

} // namespace
