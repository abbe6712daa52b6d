// The stops of a continuous run, apart from the windows: the instruction a run starts from never
// stops it, the target of Run to cursor does once, and a breakpoint does whenever it is reached.

#include "workbench/RunController.h"

#include <gtest/gtest.h>

using namespace ferrule;
using Stop = RunController::Stop;

TEST(RunController, TheStartNeverStopsTheTargetOnceBreakpointsAlways) {
    RunController run;
    run.start(0x10, std::nullopt);
    EXPECT_EQ(run.stopBefore(0x10, true), Stop::None); // Continue from a breakpoint moves on
    EXPECT_EQ(run.stopBefore(0x10, true), Stop::AtBreakpoint);
    EXPECT_EQ(run.stopBefore(0x12, false), Stop::None);

    run.start(0x00, 0x05);
    EXPECT_EQ(run.stopBefore(0x00, false), Stop::None);
    EXPECT_EQ(run.stopBefore(0x03, false), Stop::None);
    EXPECT_EQ(run.stopBefore(0x05, true), Stop::AtTarget); // the target before a breakpoint there
    EXPECT_EQ(run.stopBefore(0x05, false), Stop::None);    // reached once, it is gone

    // A breakpoint on the way ends Run to cursor: its target does not stop a later run.
    run.start(0x00, 0x08);
    EXPECT_EQ(run.stopBefore(0x02, true), Stop::AtBreakpoint);
    EXPECT_EQ(run.stopBefore(0x08, false), Stop::None);

    // Run to cursor from the target itself runs round to it again.
    run.start(0x05, 0x05);
    EXPECT_EQ(run.stopBefore(0x05, false), Stop::None);
    EXPECT_EQ(run.stopBefore(0x05, false), Stop::AtTarget);
}

TEST(RunController, AFreshRunOwesOneStepAtItsFirstTick) {
    RunController run;
    EXPECT_EQ(run.stepsOwed(4096), 1);
    run.stepMade();
    run.tickEnded(true);
    EXPECT_EQ(run.stepsOwed(4096), 0); // the next step is not due yet
    run.tickEnded(false);              // the run stopped: the next one counts afresh
    EXPECT_EQ(run.stepsOwed(4096), 1);
    run.stepMade();
    run.tickEnded(true);
    EXPECT_EQ(run.stepsOwed(500), 1); // a new interval counts afresh too
}
