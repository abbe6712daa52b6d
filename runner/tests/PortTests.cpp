// IN and OUT through the runner: the port map, the port fault, and the devices on ports 01..05 with
// the windows they show and redraw.

#include "runner/tests/RunnerFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

// Pokes IN (F0) and OUT (F1) instructions straight into memory, steps the runner and compares
// registers, device models and recorded display events with what the port should have caused. Each
// case starts from a fresh RunnerUnderTest, so no device state carries over. SetRegs also clears
// the display record, so the events checked later come from the steps alone. Register values are
// held as signed bytes, which is why addresses and bytes from 80 up go through S: FE becomes -2.
constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }
constexpr int Z = kFlagZ, I = kFlagI, Sf = kFlagS;
// Bare message text: the list file puts "; " in front of it and the status caption a blank, and
// the checks add those themselves.
const std::string kBadPort = "I/O Ports 0..F are available.";
const std::string kEnd = "Can not execute code beyond the end of memory.";

// One step and its outcome. The registers are held values, so an ip of -1 is address FF, and an
// empty message means that no fault is expected.
struct PortCase {
    const char* name;
    int16_t al, ip, sr;
    std::vector<int> code;
    int16_t ipAfter;
    std::string message;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class NothingButIp : public ::testing::TestWithParam<PortCase> {};

// Ports without a device change nothing but IP; ports above 0F and instructions past the end of
// memory are error stops, reported in the list file and on the status line.
TEST_P(NothingButIp, Case) {
    const auto& c = GetParam();
    RunnerUnderTest t;
    // The mask turns the signed IP back into a cell index: -2 gives FE. Poke needs that index,
    // while SetRegs takes the signed form.
    t.Poke(c.ip & 0xFF, c.code);
    t.SetRegs(c.al, c.ip, c.sr);
    t.Step();
    EXPECT_EQ(t.m.reg(AL), c.al);
    EXPECT_EQ(t.m.reg(SR), c.sr);
    EXPECT_EQ(t.m.reg(IP), c.ipAfter);
    EXPECT_EQ(t.Message(), c.message);
    if (!c.message.empty()) {
        // A missing report fails this case alone, with a message, instead of reading past the list.
        const auto& list = t.r.assembler().listFile();
        ASSERT_FALSE(list.empty()) << "no error stop reported the fault";
        EXPECT_EQ(list.back(), "; " + c.message);
        EXPECT_EQ(t.r.statusCaption(), " " + c.message);
    }
}

// The two faults differ in IP. A bad port is found after IP has moved on, from 10 to 12. An
// instruction that reaches the end of memory leaves IP where it was: at FE the two bytes fill FE
// and FF, and at FF there is no cell left for the operand.
INSTANTIATE_TEST_SUITE_P(Ports, NothingButIp,
                         ::testing::Values(PortCase{"Out00", 5, 0x10, Z, {0xF1, 0x00}, 0x12, ""},
                                           PortCase{"Out06", 5, 0x10, 0, {0xF1, 0x06}, 0x12, ""},
                                           PortCase{"Out0F", 5, 0x10, 0, {0xF1, 0x0F}, 0x12, ""},
                                           PortCase{"In01", 5, 0x10, 0, {0xF0, 0x01}, 0x12, ""},
                                           PortCase{"In0F", 5, 0x10, 0, {0xF0, 0x0F}, 0x12, ""},
                                           PortCase{"Out10Faults", 0, 0x10, 0, {0xF1, 0x10}, 0x12, kBadPort},
                                           PortCase{"InFFFaults", 0, 0x10, 0, {0xF0, 0xFF}, 0x12, kBadPort},
                                           PortCase{"InAtFE", 0, S(0xFE), 0, {0xF0, 0x03}, S(0xFE), kEnd},
                                           PortCase{"OutAtFF", 0, -1, 0, {0xF1}, -1, kEnd}),
                         [](const ::testing::TestParamInfo<PortCase>& row) { return std::string(row.param.name); });

TEST(Ports, UnmappedAndFaultyPortsTouchNoDevice) {
    for (const std::vector<int>& code :
         {std::vector<int>{0xF1, 0x00}, {0xF1, 0x06}, {0xF0, 0x01}, {0xF1, 0x11}, {0xF0, 0x10}}) {
        RunnerUnderTest t;
        t.Poke(0, code);
        t.SetRegs(S(0xFF), 0, 0);
        t.Step();
        for (const auto& e : t.display.events)
            EXPECT_TRUE(e == "stopped" || e == "page" || e == "list") << e; // only the error stop's
        // Every model must still look unused. The events alone would not show a model that changed
        // without a notification.
        EXPECT_FALSE(t.devices.model<TrafficLightsModel>().written());
        EXPECT_FALSE(t.devices.model<SevenSegmentModel>().drawn());
        EXPECT_EQ(t.devices.model<MazeModel>().lastWalk().size(), 0u);
        EXPECT_FALSE(t.devices.model<StepperModel>().written());
        EXPECT_EQ(t.devices.model<HeaterModel>().onOffText(), "");
    }
}

// The switching point is 22.0 itself: 21.99 reads 0 and 22.0 reads 1. AL starts at 55 so that
// either answer is a visible change, and Z is set beforehand so that a read of 1 would expose an
// instruction that updates the flags.
TEST(Ports, In03ReadsTheThermostatWithoutFlags) {
    for (double temperature : {0.0, 21.99, 22.0, 40.0}) {
        RunnerUnderTest t;
        t.Poke(0, {0xF0, 0x03});
        t.devices.model<HeaterModel>().temperature = temperature;
        t.SetRegs(0x55, 0, I | Z);
        t.Step();
        EXPECT_EQ(t.m.reg(AL), temperature >= 22.0 ? 1 : 0) << temperature;
        EXPECT_EQ(t.m.reg(SR), I | Z);
        EXPECT_EQ(t.m.reg(IP), 2);
        EXPECT_TRUE(t.display.events.empty()); // IN 03 neither shows nor redraws the heater
    }
}

struct OutCase {
    int port;
    DeviceId device;
};

// AL is 81 because one byte has to leave a trace in all five models; bit 7, for example, switches
// the heater on.
TEST(Ports, OutShowsTheWindowThenUpdatesTheDeviceThenRedraws) {
    for (const OutCase& c : {OutCase{1, DeviceId::TrafficLights}, OutCase{2, DeviceId::SevenSegment},
                             OutCase{3, DeviceId::Heater}, OutCase{4, DeviceId::Maze}, OutCase{5, DeviceId::Stepper}}) {
        RunnerUnderTest t;
        t.Poke(0x10, {0xF1, c.port});
        t.SetRegs(S(0x81), 0x10, Sf);
        t.m.setRunning(true);
        // The window is shown before the model changes and redrawn after it.
        bool modelChangedBeforeRedraw = false;
        // Runs inside the step, at the moment the redraw is announced, so it sees the model as the
        // window would. Checking after the step could not tell whether the update came before the
        // redraw.
        t.display.onDeviceChanged = [&] {
            modelChangedBeforeRedraw =
                t.devices.model<TrafficLightsModel>().written() || t.devices.model<SevenSegmentModel>().drawn() ||
                t.devices.model<HeaterModel>().heaterOn || !t.devices.model<MazeModel>().lastWalk().empty() ||
                t.devices.model<StepperModel>().written();
        };
        t.Step();
        EXPECT_EQ(t.display.events, (std::vector<std::string>{RecordingDisplay::ShowEvent(c.device),
                                                              RecordingDisplay::ChangedEvent(c.device)}))
            << c.port;
        EXPECT_TRUE(modelChangedBeforeRedraw) << c.port;
        EXPECT_EQ(t.m.reg(IP), 0x12);
        EXPECT_EQ(t.m.reg(SR), Sf);
        EXPECT_TRUE(t.m.running());
        ASSERT_TRUE(t.r.lastOutput().has_value());
        // The output holds the unsigned byte: AL is -127 here, but 81 is reported.
        EXPECT_EQ(*t.r.lastOutput(), (PortOutput{c.port, 0x81}));
    }
}

// Five OUTs in a row, two bytes each, so IP walks from 0 to 0A and only AL is reloaded between
// steps.
TEST(Ports, EachDeviceGetsTheLowByteOfAl) {
    RunnerUnderTest t;
    t.Poke(0, {0xF1, 0x01, 0xF1, 0x02, 0xF1, 0x03, 0xF1, 0x04, 0xF1, 0x05});
    t.SetRegs(S(0x84), 0, 0);
    t.Step();
    EXPECT_EQ(t.devices.model<TrafficLightsModel>().lastByte(), 0x84);
    EXPECT_EQ(t.devices.model<TrafficLightsModel>().readout(), "10000100");
    t.m.loadRegister(AL, S(0x0B));
    t.Step();
    EXPECT_EQ(t.devices.model<SevenSegmentModel>().rightPattern, 0x0B);
    t.m.loadRegister(AL, S(0x80));
    t.Step();
    EXPECT_TRUE(t.devices.model<HeaterModel>().heaterOn);
    t.m.loadRegister(AL, S(0x4A));
    t.Step();
    EXPECT_EQ(t.devices.model<MazeModel>().snakeY, 30);
    t.m.loadRegister(AL, S(0xF3));
    t.Step();
    // The rotor goes to 3 although the upper four bits are set too, while lastByte keeps the whole
    // F3.
    EXPECT_EQ(t.devices.model<StepperModel>().rotorState, 3);
    EXPECT_EQ(t.devices.model<StepperModel>().lastByte(), 0xF3);
    EXPECT_EQ(t.display.count("beep"), 0);
    EXPECT_TRUE(t.m.noError());
}

// Hitting the edge is a result of its own, neither a halt nor a fault: the instruction completes,
// IP moves on and noError stays true, but the machine no longer runs.
TEST(Ports, SnakeAtTheEdgeEndsTheRunWithoutAStopRun) {
    RunnerUnderTest t;
    t.Poke(0x10, {0xF1, 0x04});
    t.devices.model<MazeModel>().snakeY = 9;
    t.SetRegs(S(0x85), 0x10, 0);
    t.m.setRunning(true);
    EXPECT_EQ(t.Step(), StepResult::Stopped);
    EXPECT_FALSE(t.m.running());
    EXPECT_EQ(t.devices.model<MazeModel>().snakeY, 7);
    EXPECT_EQ(t.display.count("stopped"), 0); // the editor keeps its running look
    EXPECT_TRUE(t.m.noError());
    EXPECT_EQ(t.m.reg(IP), 0x12);
    // The maze is still redrawn, as the last event, so the window shows where the snake ended.
    EXPECT_EQ(t.display.events.back(), RecordingDisplay::ChangedEvent(DeviceId::Maze));
}

// A beep is no fault, and the rotor stands at 1 afterwards. F0 counts as unanswered just like 00,
// since its lower four bits are empty.
TEST(Ports, StepperBeepsForAPatternNoPositionAnswers) {
    for (int al : {0x05, 0x00, 0xF0, 0x0F}) {
        RunnerUnderTest t;
        t.Poke(0, {0xF1, 0x05});
        t.SetRegs(S(al), 0, 0);
        t.Step();
        EXPECT_EQ(t.display.count("beep"), 1) << al;
        EXPECT_EQ(t.devices.model<StepperModel>().rotorState, 1);
        EXPECT_TRUE(t.m.noError());
    }
}

// Ports 00 and 0F are logged although no device listens there. The faulty OUT 10 comes last
// because an error stop keeps later steps from executing.
TEST(Ports, EveryOutIsLoggedInOrderWithItsPort) {
    RunnerUnderTest t;
    std::vector<PortOutput> log;
    // The runner gets a pointer to this vector, so it has to outlive the last step.
    t.r.setOutputLog(&log);
    t.Poke(0, {0xF1, 0x01, 0xF1, 0x00, 0xF1, 0x0F, 0xF0, 0x03, 0xF1, 0x10});
    t.SetRegs(0x30, 0, 0);
    for (int i = 0; i < 5; ++i) t.Step();
    EXPECT_EQ(log, (std::vector<PortOutput>{{1, 0x30}, {0, 0x30}, {0x0F, 0x30}})); // not the IN, not the fault
}

} // namespace
