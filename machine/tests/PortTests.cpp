// IN and OUT: the port map, the port fault, the keyboard wait and the device entries.

#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

// Steps IN (F0) and OUT (F1) through the fixture's machine and compares registers, device state
// and the ordered list of display events with what the port should cause. The table rows check how
// IP moves and which message a bad port or the end of memory leaves. The other tests poke code,
// set the registers, step and then read the devices. For IN 00 control turns round: the step calls
// onWaitForKey, and the test hands over the key from inside that callback. S gives the signed form
// of a byte, so S(0x81) is -127.
constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }
constexpr int Z = kFlagZ, I = kFlagI, Sf = kFlagS;
const std::string kBadPort = "I/O Ports 0..F are available.";
const std::string kEnd = "Can not execute code beyond the end of memory.";

// A row gives the name, the registers before, the code bytes, the cells before, the registers
// expected to change, the message and the cells expected after.
class Ports : public ::testing::TestWithParam<ExecCase> {};
TEST_P(Ports, Case) { RunCase(GetParam()); }

// A port outside 0..F faults after IP has passed both bytes, so 0x10 still becomes 0x12. At FE
// both bytes fit, but the instruction would end at 0x100: that row expects the end-of-memory
// message and no register change.
INSTANTIATE_TEST_SUITE_P(NothingButIp, Ports, ::testing::Values(
    ExecCase{"Out00", {.al = 5, .ip = 0x10, .sr = Z}, {0xF1, 0x00}, {}, {{IP, 0x12}}, "", {}},
    ExecCase{"Out06", {.al = 5, .ip = 0x10}, {0xF1, 0x06}, {}, {{IP, 0x12}}, "", {}},
    ExecCase{"Out0F", {.al = 5, .ip = 0x10}, {0xF1, 0x0F}, {}, {{IP, 0x12}}, "", {}},
    ExecCase{"In01", {.al = 5, .ip = 0x10}, {0xF0, 0x01}, {}, {{IP, 0x12}}, "", {}},
    ExecCase{"In0F", {.al = 5, .ip = 0x10}, {0xF0, 0x0F}, {}, {{IP, 0x12}}, "", {}},
    ExecCase{"Out10Faults", {.ip = 0x10}, {0xF1, 0x10}, {}, {{IP, 0x12}}, kBadPort, {}},
    ExecCase{"InFFFaults", {.ip = 0x10}, {0xF0, 0xFF}, {}, {{IP, 0x12}}, kBadPort, {}},
    ExecCase{"InAtFE", {.ip = S(0xFE)}, {0xF0, 0x03}, {}, {}, kEnd, {}},
    ExecCase{"OutAtFF", {.ip = -1}, {0xF1}, {}, {}, kEnd, {}}),
    CaseName);

TEST(Ports, UnmappedAndFaultyPortsTouchNoDevice) {
    for (const std::vector<int>& code :
         {std::vector<int>{0xF1, 0x00}, {0xF1, 0x06}, {0xF0, 0x01}, {0xF1, 0x11}, {0xF0, 0x10}}) {
        Machine t;
        t.Poke(0, code);
        t.SetRegs({.al = S(0xFF)});
        t.Step();
        for (const auto& e : t.display.events) EXPECT_EQ(e, "stopped"); // only the error stop's
        EXPECT_FALSE(t.m.devices.lights.written());
        EXPECT_FALSE(t.m.devices.sevenSeg.drawn());
        EXPECT_EQ(t.m.devices.maze.lastWalk().size(), 0u);
        EXPECT_FALSE(t.m.devices.stepper.written());
        EXPECT_EQ(t.m.devices.heater.onOffText(), "");
    }
}

TEST(Ports, In03ReadsTheThermostatWithoutFlags) {
    // 21.99 and 22.0 lie on the two sides of the switch point: the first must read 0, the second
    // 1.
    for (double temperature : {0.0, 21.99, 22.0, 40.0}) {
        Machine t;
        t.Poke(0, {0xF0, 0x03});
        t.m.devices.heater.temperature = temperature;
        // 55 is neither possible answer, so AL shows that it was written. Z is set beforehand
        // because a flag update would clear it when the answer is 1.
        t.SetRegs({.al = 0x55, .sr = I | Z});
        t.Step();
        EXPECT_EQ(t.m.reg[AL], temperature >= 22.0 ? 1 : 0) << temperature;
        EXPECT_EQ(t.m.reg[SR], I | Z);
        EXPECT_EQ(t.m.reg[IP], 2);
        EXPECT_TRUE(t.display.events.empty()); // IN 03 neither shows nor redraws the heater
    }
}

struct OutCase {
    int port;
    Peripheral device;
};

TEST(Ports, OutShowsTheWindowThenUpdatesTheDeviceThenRedraws) {
    for (const OutCase& c : {OutCase{1, Peripheral::TrafficLights}, OutCase{2, Peripheral::SevenSegment},
                             OutCase{3, Peripheral::Heater}, OutCase{4, Peripheral::Maze},
                             OutCase{5, Peripheral::Stepper}}) {
        Machine t;
        t.Poke(0x10, {0xF1, c.port});
        // 81 makes the stepper give no beep and lets the run go on after a maze step, so the exact
        // event list holds just the show and the redraw.
        t.SetRegs({.al = S(0x81), .ip = 0x10, .sr = Sf});
        t.m.running = true;
        t.Step();
        EXPECT_EQ(t.display.events, (std::vector<std::string>{ShowEvent(c.device), ChangedEvent(c.device)}))
            << c.port;
        EXPECT_EQ(t.m.reg[IP], 0x12);
        EXPECT_EQ(t.m.reg[SR], Sf);
        EXPECT_TRUE(t.m.running);
    }
}

TEST(Ports, EachDeviceGetsTheLowByteOfAl) {
    Machine t;
    t.Poke(0, {0xF1, 0x01, 0xF1, 0x02, 0xF1, 0x03, 0xF1, 0x04, 0xF1, 0x05});
    t.SetRegs({.al = S(0x84)});
    t.Step();
    EXPECT_EQ(t.m.devices.lights.lastByte(), 0x84);
    EXPECT_EQ(t.m.devices.lights.readout(), "10000100");
    t.m.reg[AL] = S(0x0B);
    t.Step();
    EXPECT_EQ(t.m.devices.sevenSeg.rightPattern, 0x0B);
    t.m.reg[AL] = S(0x80);
    t.Step();
    EXPECT_TRUE(t.m.devices.heater.heaterOn);
    t.m.reg[AL] = S(0x4A);
    t.Step();
    EXPECT_EQ(t.m.devices.maze.snakeY, 30);
    t.m.reg[AL] = S(0xF3);
    t.Step();
    // The high four bits of F3 do not keep the stepper from position 3, though lastByte holds the
    // whole byte.
    EXPECT_EQ(t.m.devices.stepper.rotorState, 3);
    EXPECT_EQ(t.m.devices.stepper.lastByte(), 0xF3);
    EXPECT_EQ(t.display.count("beep"), 0);
    EXPECT_TRUE(t.m.noError);
}

TEST(Ports, SnakeAtTheEdgeEndsTheRunWithoutAStopRun) {
    Machine t;
    t.Poke(0x10, {0xF1, 0x04});
    t.m.devices.maze.snakeY = 9;
    // 85 takes snakeY from 9 to 7, which ends the run but is no fault: IP advances and noError
    // stays true.
    t.SetRegs({.al = S(0x85), .ip = 0x10});
    t.m.running = true;
    t.Step();
    EXPECT_FALSE(t.m.running);
    EXPECT_EQ(t.m.devices.maze.snakeY, 7);
    EXPECT_EQ(t.display.count("stopped"), 0); // the editor keeps its running look
    EXPECT_TRUE(t.m.noError);
    EXPECT_EQ(t.m.reg[IP], 0x12);
    EXPECT_EQ(t.display.events.back(), ChangedEvent(Peripheral::Maze));
}

TEST(Ports, StepperBeepsForAPatternNoPositionAnswers) {
    for (int al : {0x05, 0x00, 0xF0, 0x0F}) {
        Machine t;
        t.Poke(0, {0xF1, 0x05});
        t.SetRegs({.al = S(al)});
        t.Step();
        EXPECT_EQ(t.display.count("beep"), 1) << al;
        EXPECT_EQ(t.m.devices.stepper.rotorState, 1);
        EXPECT_TRUE(t.m.noError);
    }
}

struct KeyCase {
    const char* name;
    bool runningBefore;
    int key;
    // 33 is what AL holds before the step, so that value means the key was not stored.
    int16_t alAfter;
    bool runningAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keyboard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keyboard, In00WaitsWithTheMachineStoppedAndTakesTheKey) {
    const auto& c = GetParam();
    Machine t;
    t.Poke(0x20, {0xF0, 0x00});
    t.SetRegs({.al = 0x33, .ip = 0x20, .sr = I | Z});
    t.m.running = c.runningBefore;
    // The checks in the callback count only if it is called, and this flag proves that it was.
    bool waited = false;
    t.display.onWaitForKey = [&] {
        waited = true;
        EXPECT_FALSE(t.m.running); // the clock and the interrupt do nothing while the window waits
        EXPECT_EQ(t.m.runningBeforeKey, c.runningBefore);
        t.m.TimerHWTimer();        // a tick during the wait is not taken
        EXPECT_EQ(t.m.reg[IP], 0x20);
        t.m.KeyTyped(c.key);
    };
    t.Step();
    EXPECT_TRUE(waited);
    EXPECT_EQ(t.m.reg[AL], c.alAfter);
    // A run goes on after an ordinary key, while Esc ends it; IP passes the instruction in both
    // cases.
    EXPECT_EQ(t.m.running, c.runningAfter);
    EXPECT_EQ(t.m.reg[IP], 0x22);
    EXPECT_EQ(t.m.reg[SR], I | Z);
    EXPECT_TRUE(t.m.noError);
    EXPECT_EQ(t.display.count("stopped"), 0);
}

// E9 is 233, which AL holds as 233 - 256 = -23.
INSTANTIATE_TEST_SUITE_P(Keys, Keyboard, ::testing::Values(
    KeyCase{"CapitalADuringARunContinues", true, 'A', 0x41, true},
    KeyCase{"EscDuringARunStops", true, 27, 0x33, false},
    KeyCase{"EnterWhileSteppingStaysStopped", false, 13, 0x0D, false},
    KeyCase{"EscWhileStepping", false, 27, 0x33, false},
    KeyCase{"CodeE9IsHeldNegative", true, 0xE9, -23, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(Ports, KeyLineShowsTheCharacterCode) {
    Machine t;
    t.Poke(0, {0xF0, 0x00});
    t.display.onWaitForKey = [&] { t.m.KeyTyped('A'); };
    t.SetRegs({});
    t.Step();
    EXPECT_EQ(t.Line(AL), "AL 01000001 41 +065");
}

} // namespace
