// IN 00: the machine says that the instruction needs a key, executes nothing until it is given one,
// then takes it into AL (or, for Esc, ends the run and leaves AL).

#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

constexpr int Z = kFlagZ, I = kFlagI;

struct KeyCase {
    const char* name;
    bool runningBefore;
    std::optional<uint8_t> key; // nullopt: Esc
    int16_t alAfter;
    bool runningAfter;
    StepResult result;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keyboard : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keyboard, In00WaitsWithoutExecutingAndTakesTheKey) {
    const auto& c = GetParam();
    Cpu t;
    t.Poke(0x20, {0xF0, 0x00});
    t.SetRegs({.al = 0x33, .ip = 0x20, .sr = I | Z});
    t.m.setRunning(c.runningBefore);
    EXPECT_TRUE(t.m.nextReadsKeyboard());
    const auto before = t.Registers();
    for (int asked = 0; asked < 2; ++asked) { // asking again changes nothing either
        EXPECT_EQ(t.Step(), StepResult::WaitsForKey);
        EXPECT_EQ(t.Registers(), before);
        EXPECT_EQ(t.m.running(), c.runningBefore);
        EXPECT_EQ(t.m.takeWrittenRegisters(), 0);
    }
    EXPECT_EQ(t.m.stepWithKey(c.key), c.result);
    EXPECT_EQ(t.m.reg(AL), c.alAfter);
    EXPECT_EQ(t.m.running(), c.runningAfter);
    EXPECT_EQ(t.m.reg(IP), 0x22);
    EXPECT_EQ(t.m.reg(SR), I | Z);
    EXPECT_TRUE(t.m.noError());
    EXPECT_FALSE(t.m.nextReadsKeyboard());
    EXPECT_TRUE(t.bus.events.empty()); // the keyboard is no port device
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Keyboard,
    ::testing::Values(KeyCase{"CapitalADuringARunContinues", true, 'A', 0x41, true, StepResult::Executed},
                      KeyCase{"EscDuringARunStops", true, std::nullopt, 0x33, false, StepResult::Stopped},
                      KeyCase{"EnterWhileSteppingStaysStopped", false, 13, 0x0D, false, StepResult::Executed},
                      KeyCase{"EscWhileStepping", false, std::nullopt, 0x33, false, StepResult::Executed},
                      KeyCase{"CodeE9IsHeldNegative", true, 0xE9, -23, true, StepResult::Executed}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

TEST(Keyboard, KeyLineShowsTheCharacterCode) {
    Cpu t;
    t.Poke(0, {0xF0, 0x00});
    t.SetRegs({});
    t.m.stepWithKey('A');
    EXPECT_EQ(t.Line(AL), "AL 01000001 41 +065");
}

TEST(Keyboard, OnlyAnIn00ThatFitsInRamWaits) {
    struct Case {
        int at;
        std::vector<int> code;
        bool waits;
    };
    for (const Case& c :
         {Case{0x10, {0xF0, 0x00}, true}, Case{0xFD, {0xF0, 0x00}, true},
          Case{0xFE, {0xF0, 0x00}, false}, // beyond the end of memory: a fault instead
          Case{0x10, {0xF0, 0x03}, false}, Case{0x10, {0xF1, 0x00}, false}, Case{0x10, {0x00, 0x00}, false}}) {
        Cpu t;
        t.Poke(c.at, c.code);
        t.SetRegs({.ip = static_cast<int16_t>(static_cast<int8_t>(c.at))});
        EXPECT_EQ(t.m.nextReadsKeyboard(), c.waits) << std::hex << c.at << " " << c.code[0] << " " << c.code[1];
        EXPECT_EQ(t.Step() == StepResult::WaitsForKey, c.waits) << std::hex << c.at;
    }
    Cpu stopped; // nothing runs in the error state, so nothing waits either
    stopped.Poke(0, {0xF0, 0x00});
    stopped.m.setNoError(false);
    EXPECT_FALSE(stopped.m.nextReadsKeyboard());
    EXPECT_EQ(stopped.Step(), StepResult::Error);
}

} // namespace
