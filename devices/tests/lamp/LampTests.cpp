// The recipe for a device, proved on a lamp that only the tests know: the tables built from the
// program's list plus the lamp take it on port 6 (the batch run's lines, its tick, IN 06), a lab
// case compares it under its own key, and step back undoes it; the program's own tables stay as
// they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/DeviceModels.h"
#include "devices/tests/lamp/LampModel.h"
#include "labs/BatchRun.h"
#include "labs/LabCheck.h"
#include "labs/LabFile.h"
#include "runner/Runner.h"
#include "runner/StepHistory.h"

using namespace ferrule;

namespace {

using LampDevices = DeviceListWith<ProgramDevices, LampDevice>;
const DeviceTable& kLampTable = DeviceTablesOf<LampDevices>::kTable;
constexpr auto kLamp = static_cast<DeviceId>(kDeviceCount); // its place in the list, after the program's

SourceFile Source(std::initializer_list<const char*> lines) {
    SourceFile s;
    for (const char* line : lines) s.bytes += std::string(line) + "\r\n";
    s.length = s.bytes.size();
    return s;
}

// Lights the lamp, clears AL and reads the lamp back into it, then counts in CL until the step limit.
const SourceFile kLightAndCount =
    Source({"\tMOV AL,01", "\tOUT 06", "\tMOV AL,00", "\tIN 06", "L:\tINC CL", "\tJMP L", "\tEND"});

TEST(LampDevice, ItsRowFollowsTheProgramsAndTheProgramsTableStaysAsItIs) {
    ASSERT_EQ(kLampTable.rows.size(), kDeviceModels.size() + 1);
    for (size_t i = 0; i < kDeviceModels.size(); ++i) {
        EXPECT_EQ(kLampTable.rows[i].id, kDeviceModels[i].id);
        EXPECT_EQ(kLampTable.rows[i].port, kDeviceModels[i].port);
        EXPECT_STREQ(kLampTable.rows[i].settingsSection, kDeviceModels[i].settingsSection);
    }
    const DeviceModelRow* lamp = kLampTable.onPort(6);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->id, kLamp);
    EXPECT_STREQ(lamp->tickName, "lamp_timer");
    EXPECT_STREQ(lamp->labKey.name, "lamp");
    EXPECT_EQ(DeviceOnPort(6), nullptr); // the program has no device there
    EXPECT_EQ(kDeviceTable.rows.size(), static_cast<size_t>(kDeviceCount));
}

TEST(LampDevice, TheBatchRunReportsItTicksItAndInReadsIt) {
    Runner runner(kLampTable);
    ASSERT_TRUE(runner.assemble(kLightAndCount.bytes, kLightAndCount.length));
    BatchRunOptions options;
    options.stepLimit = 40;
    options.deviceTicks = {{kLamp, 10}};
    const BatchRunResult run = RunBatch(runner, options);
    EXPECT_EQ(run.end, RunEnd::StepLimit);
    EXPECT_EQ(runner.machine().reg(AL), 1); // IN 06 answered by the lamp
    // Ticks after steps 10, 20, 30 and 40, every one with the lamp lit (it was switched on at step 2).
    EXPECT_EQ(DeviceLines(runner.devices()), (std::vector<std::string>{"LIGHTS 00", "SEVSEG 00 00", "HEATER OFF 0.00",
                                                                       "SNAKE 20 20", "STEPPER 1", "LAMP ON 4"}));
    // The program's runner has no lamp: the same program reads nothing on port 6 and reports none.
    Runner plain;
    ASSERT_TRUE(plain.assemble(kLightAndCount.bytes, kLightAndCount.length));
    BatchRunOptions forty;
    forty.stepLimit = 40;
    (void)RunBatch(plain, forty);
    EXPECT_EQ(DeviceLines(plain.devices()).size(), 5u);
}

TEST(LampDevice, ALabCaseReadsAndComparesItsKey) {
    const std::string toml = "title = \"Lamp\"\n"
                             "[[case]]\nname = \"lit\"\nsteps = 30\nlamp_timer = 5\n"
                             "[case.expect]\nlamp = true\nregisters = { AL = 1 }\n"
                             "[[case]]\nname = \"dark\"\nsteps = 30\n[case.expect]\nlamp = false\n"
                             "[[case]]\nname = \"before\"\nsteps = 1\n[case.expect]\nlamp = true\n";
    const LabRead read = ParseLab(toml, kLampTable);
    ASSERT_TRUE(read.lab) << read.error.reason;
    const LabCase& lit = read.lab->cases[0];
    EXPECT_EQ(lit.run.deviceTicks, (std::vector<DeviceTickPeriod>{{kLamp, 5}}));
    ASSERT_EQ(lit.expect.devices.size(), 1u);
    EXPECT_EQ(lit.expect.devices[0].device, kLamp);
    EXPECT_TRUE(lit.expect.devices[0].value.flag);

    Runner runner(kLampTable);
    const std::vector<CaseResult> results = CheckProgram(*read.lab, kLightAndCount, "lamp.asm", runner);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].passed) << results[0].message;
    EXPECT_EQ(results[1].message, "lamp is on, expected off");
    EXPECT_EQ(results[2].message, "lamp was never written, expected on");

    // Read with the program's devices, the lamp's keys are unknown.
    const LabRead plain = ParseLab(toml);
    ASSERT_FALSE(plain.lab);
    EXPECT_EQ(plain.error.reason, "unknown key \"lamp_timer\" in a case");
    const LabRead plainExpect = ParseLab("title = \"t\"\n[[case]]\nname = \"c\"\n[case.expect]\nlamp = true\n");
    ASSERT_FALSE(plainExpect.lab);
    EXPECT_EQ(plainExpect.error.reason, "unknown key \"lamp\" in [case.expect]");
    // Its value takes the shape the lamp's key says.
    const LabRead wrong = ParseLab("title = \"t\"\n[[case]]\nname = \"c\"\n[case.expect]\nlamp = 1\n", kLampTable);
    ASSERT_FALSE(wrong.lab);
    EXPECT_EQ(wrong.error.reason, "lamp must be true or false");
}

TEST(LampDevice, StepBackUndoesItsWrites) {
    const SourceFile onThenOff = Source({"\tMOV AL,01", "\tOUT 06", "\tMOV AL,00", "\tOUT 06", "\tHALT", "\tEND"});
    Runner runner(kLampTable);
    StepHistory history;
    runner.setHistory(&history);
    ASSERT_TRUE(runner.assemble(onThenOff.bytes, onThenOff.length));
    runner.machine().setRunning(true);
    const LampModel& lamp = runner.devices().model<LampModel>();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(runner.step(), StepResult::Executed);
    EXPECT_TRUE(runner.takeChanges().devices.test(static_cast<size_t>(kLamp))); // what changed names it too
    EXPECT_TRUE(lamp.written());
    EXPECT_FALSE(lamp.lit());
    EXPECT_TRUE(runner.stepBack().undone); // the second OUT 06
    EXPECT_TRUE(lamp.lit());
    EXPECT_EQ(runner.machine().ip(), 8);
    EXPECT_TRUE(runner.stepBack().undone); // MOV AL,00
    EXPECT_TRUE(runner.stepBack().undone); // the first OUT 06
    EXPECT_FALSE(lamp.lit());
    EXPECT_FALSE(lamp.written());
    EXPECT_EQ(runner.machine().ip(), 3);
}

} // namespace
