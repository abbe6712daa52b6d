// The stack, CALL/RET, INT/IRET, PUSHF/POPF, STI/CLI and the hardware-timer interrupt.

#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

// Runs stack, call and interrupt instructions one step at a time and checks SP, IP, SR, the cells
// written and the fault message. The stack starts at BF and grows down to 00: a push writes at SP
// and then lowers it, a pop raises SP and then reads. CALL, INT and the hardware interrupt save IP
// this way, and RET and IRET take it back. IP can hold an address unsigned, while S gives the
// signed form of a byte, so the rows tell 0x92 from S(0x92), which is -110.
constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }

constexpr int O = kFlagO, Sf = kFlagS, Z = kFlagZ, I = kFlagI;
// The push that finds SP at 0 still writes cell 00 and leaves SP there; CALL and INT have already
// jumped when this is reported.
const std::string kOverflow = "Stack overflow.";
// A pop with SP at BF, the empty stack, or above it, as at C5, reports this and leaves SP alone.
// 7F and 80 are mid-stack, and SP wraps from one to the other.
const std::string kUnderflow = "Stack underflow.";
// PUSH finds a bad register before it touches the stack, but POP has by then moved SP, from BE to
// BF in its row.
const std::string kInvalidReg = "Invalid register in machine code.";

// Cells can hold more than a signed byte: CALL at 7F pushes 7F + 2 = 129 and RET brings back 129,
// but POP into a register wraps, so a cell of 200 gives CL -56. From S(0x90), which is -112, CALL
// pushes -110, and RET reads such a cell as 0x92.
class Stack : public ::testing::TestWithParam<ExecCase> {};
TEST_P(Stack, Case) { RunCase(GetParam()); }

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(PushAndPop, Stack, ::testing::Values(
    ExecCase{"PushWritesAtSpAndDecreases", {.al = 0x33}, {0xE0, 0x00}, {}, {{SP, S(0xBE)}, {IP, 2}}, "", {{0xBF, 0x33}}},
    ExecCase{"PushFrom80WrapsTo7F", {.dl = -5, .sp = S(0x80)}, {0xE0, 0x03}, {}, {{SP, 0x7F}, {IP, 2}}, "", {{0x80, -5}}},
    ExecCase{"PushAtZeroOverflows", {.bl = 9, .ip = 0x10, .sp = 0}, {0xE0, 0x01}, {}, {{IP, 0x12}}, kOverflow, {{0x00, 9}}},
    ExecCase{"PushBadRegisterPushesNothing", {.ip = 0x10}, {0xE0, 0x04}, {{0xBF, 0x77}}, {{IP, 0x12}}, kInvalidReg, {{0xBF, 0x77}}},
    ExecCase{"PopAfterResetUnderflows", {}, {0xE1, 0x00}, {}, {{IP, 2}}, kUnderflow, {}},
    ExecCase{"PopRestores", {.sp = S(0xBE)}, {0xE1, 0x01}, {{0xBF, 0x33}}, {{BL, 0x33}, {SP, S(0xBF)}, {IP, 2}}, "", {}},
    ExecCase{"PopWrapsAReturnAddress", {.sp = S(0xBE)}, {0xE1, 0x02}, {{0xBF, 200}}, {{CL, -56}, {SP, S(0xBF)}, {IP, 2}}, "", {}},
    ExecCase{"PopFrom7FWrapsTo80", {.sp = 0x7F}, {0xE1, 0x00}, {{0x80, 1}}, {{AL, 1}, {SP, S(0x80)}, {IP, 2}}, "", {}},
    ExecCase{"PopBadRegisterStillMovesSp", {.ip = 0x10, .sp = S(0xBE)}, {0xE1, 0x04}, {}, {{SP, S(0xBF)}, {IP, 0x12}}, kInvalidReg, {}},
    ExecCase{"PopAboveBFUnderflows", {.ip = 0x10, .sp = S(0xC5)}, {0xE1, 0x00}, {}, {{IP, 0x12}}, kUnderflow, {}},
    ExecCase{"PushfWritesSr", {.sr = I | Z}, {0xEA}, {}, {{SP, S(0xBE)}, {IP, 1}}, "", {{0xBF, 0x12}}},
    ExecCase{"PushfOverflowAdvances", {.ip = 0x10, .sp = 0, .sr = Z}, {0xEA}, {}, {{IP, 0x11}}, kOverflow, {{0x00, Z}}},
    ExecCase{"PopfTakesTheWholeByte", {.sp = S(0xBE)}, {0xEB}, {{0xBF, 0xFF}}, {{SR, -1}, {SP, S(0xBF)}, {IP, 1}}, "", {}},
    ExecCase{"PopfUnderflowAdvances", {.ip = 0x10}, {0xEB}, {}, {{IP, 0x11}}, kUnderflow, {}}),
    CaseName);
// clang-format on

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(CallsAndInterrupts, Stack, ::testing::Values(
    ExecCase{"CallPushesReturnAndJumps", {.ip = 0x10}, {0xCA, 0x50}, {}, {{IP, 0x50}, {SP, S(0xBE)}}, "", {{0xBF, 0x12}}},
    ExecCase{"CallAt7FPushes129", {.ip = 0x7F}, {0xCA, 0x50}, {}, {{IP, 0x50}, {SP, S(0xBE)}}, "", {{0xBF, 129}}},
    ExecCase{"CallHoldsIpUnsigned", {.ip = 0x10}, {0xCA, 0xC8}, {}, {{IP, 200}, {SP, S(0xBE)}}, "", {{0xBF, 0x12}}},
    ExecCase{"CallFromHighIpPushesItsHeldValue", {.ip = S(0x90)}, {0xCA, 0x20}, {}, {{IP, 0x20}, {SP, S(0xBE)}}, "", {{0xBF, S(0x92)}}},
    ExecCase{"CallWithFullStackHasJumped", {.ip = 0x10, .sp = 0}, {0xCA, 0x50}, {}, {{IP, 0x50}}, kOverflow, {{0x00, 0x12}}},
    ExecCase{"RetReturns", {.ip = 0x50, .sp = S(0xBE)}, {0xCB}, {{0xBF, 0x12}}, {{IP, 0x12}, {SP, S(0xBF)}}, "", {}},
    ExecCase{"RetTo129", {.ip = 0x50, .sp = S(0xBE)}, {0xCB}, {{0xBF, 129}}, {{IP, 129}, {SP, S(0xBF)}}, "", {}},
    ExecCase{"RetOfNegativeCellIsUnsigned", {.ip = 0x50, .sp = S(0xBE)}, {0xCB}, {{0xBF, S(0x92)}}, {{IP, 0x92}, {SP, S(0xBF)}}, "", {}},
    ExecCase{"RetAfterResetUnderflows", {.ip = 0x30}, {0xCB}, {}, {{IP, 0x31}}, kUnderflow, {}},
    ExecCase{"IretIsRetAndKeepsSr", {.ip = 0x50, .sp = S(0xBE), .sr = Sf | O}, {0xCD}, {{0xBF, 0x12}}, {{IP, 0x12}, {SP, S(0xBF)}}, "", {}},
    ExecCase{"IretUnderflows", {.ip = 0x30}, {0xCD}, {}, {{IP, 0x31}}, kUnderflow, {}},
    ExecCase{"IntJumpsThroughVector", {.ip = 0x20}, {0xCC, 0x02}, {{0x02, 0x50}}, {{IP, 0x50}, {SP, S(0xBE)}}, "", {{0xBF, 0x22}}},
    ExecCase{"IntVectorC0IsUnsigned", {.ip = 0x20}, {0xCC, 0x03}, {{0x03, S(0xC0)}}, {{IP, 192}, {SP, S(0xBE)}}, "", {{0xBF, 0x22}}},
    ExecCase{"IntVectorHolding255", {.ip = 0x20}, {0xCC, 0x03}, {{0x03, 255}}, {{IP, 255}, {SP, S(0xBE)}}, "", {}},
    ExecCase{"IntWithFullStack", {.ip = 0x20, .sp = 0}, {0xCC, 0x02}, {{0x02, 0x50}}, {{IP, 0x50}}, kOverflow, {{0x00, 0x22}}},
    ExecCase{"StiSetsI", {.sr = Z}, {0xFC}, {}, {{SR, I | Z}, {IP, 1}}, "", {}},
    ExecCase{"StiKeepsPoppedBits", {.sr = -1}, {0xFC}, {}, {{IP, 1}}, "", {}},
    ExecCase{"CliClearsI", {.sr = I | Z}, {0xFD}, {}, {{SR, Z}, {IP, 1}}, "", {}},
    ExecCase{"CliOnFF", {.sr = -1}, {0xFD}, {}, {{SR, S(0xEF)}, {IP, 1}}, "", {}}),
    CaseName);
// clang-format on

TEST(Stack, PushThenPopRestoresTheValue) {
    Cpu t;
    t.Poke(0x00, {0xE0, 0x00, 0xE1, 0x01});
    t.SetRegs({.al = -20});
    t.Step();
    EXPECT_EQ(t.Ram(0xBF), -20);
    EXPECT_EQ(t.Line(SP), "SP 10111110 BE -066");
    t.Step();
    EXPECT_EQ(t.m.reg(BL), -20);
    EXPECT_EQ(t.Line(SP), "SP 10111111 BF -065");
    EXPECT_TRUE(t.m.noError());
}

TEST(Stack, OneHundredNinetyTwoPushesFillBFDownTo00) {
    Cpu t;
    // The code lies at C0, just above the stack, so the 192 pushes cannot overwrite it.
    t.Poke(0xC0, {0xE0, 0x00});
    t.SetRegs({});
    for (int n = 0; n < 192; ++n) {
        ASSERT_TRUE(t.m.noError()) << "push " << n;
        t.m.loadRegister(AL, S(n));
        // IP goes back to C0 so that the one PUSH runs again; the changing AL shows which push
        // filled a cell.
        t.m.loadRegister(IP, S(0xC0));
        t.Step();
        EXPECT_EQ(t.Ram(0xBF - n), S(n));
        // Push 190 writes cell 01 and brings SP to 0; push 191 writes cell 00, faults and leaves
        // SP at 0.
        EXPECT_EQ(t.m.reg(SP) & 0xFF, n == 191 ? 0 : 0xBE - n);
    }
    EXPECT_EQ(t.Message(), "Stack overflow.");
    EXPECT_EQ(t.m.reg(SP), 0);
    EXPECT_EQ(t.Ip(), 0xC2);
}

TEST(Stack, CallThenRetShowsTheUnsignedIp) {
    Cpu t;
    t.Poke(0x10, {0xCA, 0x50});
    t.Poke(0x50, {0xCB});
    t.Poke(0x12, {0xFF});
    t.SetRegs({.ip = 0x10});
    t.Step();
    EXPECT_EQ(t.Line(IP), "IP 01010000 50 +080");
    EXPECT_EQ(t.Line(SP), "SP 10111110 BE -066");
    t.Step();
    EXPECT_EQ(t.m.reg(IP), 0x12);
    EXPECT_EQ(t.Line(SP), "SP 10111111 BF -065");
    EXPECT_TRUE(t.m.takeWrittenRegisters() & (1u << IP));
}

TEST(Stack, CallAt7FReturnsTo129AndTheNextAdvanceIsSignedAgain) {
    Cpu t;
    // The return address is 7F + 2 = 129 and the target C8 is 200; both must stay unsigned in IP.
    t.Poke(0x7F, {0xCA, 0xC8});
    t.Poke(0xC8, {0xCB});
    t.Poke(0x81, {0xFF});
    t.SetRegs({.ip = 0x7F});
    t.Step();
    EXPECT_EQ(t.Line(IP), "IP 11001000 C8 +200");
    // Taking the mask here empties it, so the same check after RET sees that step alone.
    EXPECT_TRUE(t.m.takeWrittenRegisters() & (1u << IP));
    t.Step();
    EXPECT_EQ(t.Line(IP), "IP 10000001 81 +129");
    EXPECT_EQ(t.m.reg(IP), 129); // the line shows the unsigned value the register holds
    EXPECT_TRUE(t.m.takeWrittenRegisters() & (1u << IP));
    t.Step(); // NOP at 81
    // An ordinary advance wraps: 129 + 1 = 130 becomes -126.
    EXPECT_EQ(t.Line(IP), "IP 10000010 82 -126");
    EXPECT_TRUE(t.m.noError());
}

TEST(Stack, PushfCmpPopfRestoresTheFlags) {
    Cpu t;
    // PUSHF, compare AL with 5, POPF: 0 - 5 is negative, so Z gives way to S until the saved byte
    // comes back.
    t.Poke(0x00, {0xEA, 0xDB, 0x00, 0x05, 0xEB});
    t.SetRegs({.sr = I | Z});
    t.Step();
    t.Step();
    EXPECT_EQ(t.m.reg(SR), I | Sf);
    t.Step();
    EXPECT_EQ(t.m.reg(SR), I | Z);
    EXPECT_EQ(t.m.reg(SP) & 0xFF, 0xBF);
    EXPECT_EQ(t.Ip(), 5);
}

TEST(Stack, PopfOfFFThenAFlagSettingInstructionKeepsOnlyI) {
    Cpu t;
    t.Poke(0x00, {0xEB, 0xB0, 0x00, 0x01});
    t.Cell(0xBF, -1);
    t.SetRegs({.sp = S(0xBE)});
    t.Step();
    EXPECT_EQ(t.Line(SR), "SR 11111111 FF -001");
    t.Step();
    EXPECT_EQ(t.m.reg(SR), I);
}

struct HwMachine : Cpu {
    HwMachine() {
        Cell(0x02, 0x60);         // the hardware interrupt's vector
        Poke(0x60, {0xFD, 0xCD}); // handler: CLI; IRET
        Span(0x60, 40, 3);
        SetRegs({.ip = 0x20, .sr = I});
        m.setRunning(true);
    }
};

TEST(HardwareInterrupt, DoesNothingWithIClearOrWhenNotRunning) {
    for (bool running : {false, true}) {
        for (int16_t sr : {int16_t(0), int16_t(I)}) {
            if (running && sr == I) continue;
            HwMachine t;
            t.m.setRunning(running);
            t.m.loadRegister(SR, sr);
            (void)t.m.takeWrittenRegisters();
            const auto before = t.Registers();
            EXPECT_EQ(t.m.hardwareInterrupt(), InterruptResult::NotTaken);
            EXPECT_EQ(t.Registers(), before);
            EXPECT_EQ(t.Ram(0xBF), 0);
            EXPECT_EQ(t.m.takeWrittenRegisters(), 0);
        }
    }
}

TEST(HardwareInterrupt, PushesTheNextInstructionJumpsThroughCell02AndIretResumes) {
    HwMachine t;
    EXPECT_EQ(t.m.hardwareInterrupt(), InterruptResult::Taken);
    // The pushed address is 20 itself, not 22 as after INT: the instruction at IP has not run yet
    // and must run after IRET.
    EXPECT_EQ(t.Ram(0xBF), 0x20);
    EXPECT_EQ(t.m.reg(IP), 0x60);
    EXPECT_EQ(t.m.reg(SP), S(0xBE));
    EXPECT_EQ(t.m.reg(SR), I); // I stays set
    EXPECT_TRUE(t.m.running());
    EXPECT_TRUE(t.m.noError());
    t.Step(); // CLI
    t.Step(); // IRET
    EXPECT_EQ(t.m.reg(IP), 0x20);
    // IRET takes back only IP, so the handler's CLI still holds after the return.
    EXPECT_EQ(t.m.reg(SR), 0); // as the handler left it
    EXPECT_EQ(t.m.reg(SP), S(0xBF));
}

TEST(HardwareInterrupt, VectorAboveSeventyFIsHeldUnsigned) {
    HwMachine t;
    t.Cell(0x02, S(0xC8));
    t.m.hardwareInterrupt();
    EXPECT_EQ(t.Line(IP), "IP 11001000 C8 +200");
    EXPECT_TRUE(t.m.takeWrittenRegisters() & (1u << IP));
}

TEST(HardwareInterrupt, WithSpAtZeroWritesCell00JumpsAndStops) {
    HwMachine t;
    t.m.loadRegister(SP, 0);
    // The save and the jump still happen with SP at 0; the result differs from Taken because the
    // overflow stops the run.
    EXPECT_EQ(t.m.hardwareInterrupt(), InterruptResult::TakenWithFault);
    EXPECT_EQ(t.Ram(0x00), 0x20);
    EXPECT_EQ(t.m.reg(IP), 0x60);
    EXPECT_EQ(t.m.reg(SP), 0);
    EXPECT_EQ(t.Message(), "Stack overflow.");
    EXPECT_FALSE(t.m.running());
}

} // namespace
