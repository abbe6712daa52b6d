// Fetch, the fit-in-RAM check, illegal opcodes, arithmetic and logic, single-register operations,
// moves, compares, jumps, HALT, CLO and division by zero.

#include <set>

#include "machine/InstructionSet.h"
#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

// The held value of a byte: -128..127.
constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }

constexpr int O = kFlagO, Sf = kFlagS, Z = kFlagZ, I = kFlagI;
// RunCase compares messages in full. This fault leaves IP where it was for arithmetic with two
// operands and for moves, but single-register operations and compares have already advanced it: 9C
// 05 at 10 ends with IP 12, DA 00 07 at 10 with IP 13.
const std::string kInvalidReg = "Invalid register in machine code.";
// Expected when an instruction's address plus its length would pass FF. FF itself must stay free
// for the next IP, so even a one-byte NOP at FF faults, while one at FE runs and leaves IP at FF.
const std::string kEnd = "Can not execute code beyond the end of memory.";
// One message serves both ends of RAM. The displacement is signed and counts from the jump's own
// address: EF at 10 gives 16 - 17 = -1, and 10 at F0 gives 100 hex. An untaken jump never gets
// this message, whatever its displacement.
const std::string kJumpEnd = "Can not jump beyond end of memory.";

// Holds no state, since RunCase builds a new Cpu for each case. The suites share this one class,
// so a new group of cases needs only another INSTANTIATE_TEST_SUITE_P.
class Execute : public ::testing::TestWithParam<ExecCase> {};
// Runs exactly one step. A register that the case does not list must be unchanged, IP included, so
// a case that advances has to name its new IP. RAM is compared only at the cells in ramAfter; a
// case about a store that must not happen lists the cell with its old value, as
// StoreChecksByte3Only does with 40.
TEST_P(Execute, Case) { RunCase(GetParam()); }

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(ArithmeticAndLogic, Execute, ::testing::Values(
    ExecCase{"AddWrapsTo80WithOAndS", {.al = 0x7F}, {0xB0, 0x00, 0x01}, {}, {{AL, -128}, {SR, O | Sf}, {IP, 3}}, "", {}},
    ExecCase{"AddWrapsToZeroWithONotZ", {.al = S(0x80)}, {0xB0, 0x00, 0x80}, {}, {{AL, 0}, {SR, O}, {IP, 3}}, "", {}},
    ExecCase{"AddRegisters", {.al = 2, .dl = 3}, {0xA0, 0x00, 0x03}, {}, {{AL, 5}, {IP, 3}}, "", {}},
    ExecCase{"SubToZero", {.al = 5, .bl = 5}, {0xA1, 0x00, 0x01}, {}, {{AL, 0}, {SR, Z}, {IP, 3}}, "", {}},
    ExecCase{"SubNumberNegative", {.dl = 2}, {0xB1, 0x03, 0x05}, {}, {{DL, -3}, {SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"MulWrapsToZero", {.al = 0x10, .bl = 0x10}, {0xA2, 0x00, 0x01}, {}, {{AL, 0}, {SR, O}, {IP, 3}}, "", {}},
    ExecCase{"MulNumberTo80", {.al = 0x10}, {0xB2, 0x00, 0x08}, {}, {{AL, -128}, {SR, O | Sf}, {IP, 3}}, "", {}},
    ExecCase{"DivMinus128ByMinus1", {.al = S(0x80), .bl = S(0xFF)}, {0xA3, 0x00, 0x01}, {}, {{AL, -128}, {SR, O | Sf}, {IP, 3}}, "", {}},
    ExecCase{"DivTruncatesTowardZero", {.al = S(0xF9)}, {0xB3, 0x00, 0x02}, {}, {{AL, -3}, {SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"ModTakesSignOfDividend", {.al = S(0xF9)}, {0xB6, 0x00, 0x02}, {}, {{AL, -1}, {SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"ModRegisters", {.al = 7, .cl = 3}, {0xA6, 0x00, 0x02}, {}, {{AL, 1}, {IP, 3}}, "", {}},
    ExecCase{"AndNumberToZero", {.al = 0x0F}, {0xBA, 0x00, 0xF0}, {}, {{AL, 0}, {SR, Z}, {IP, 3}}, "", {}},
    ExecCase{"OrRegisters", {.al = S(0x80), .bl = 1}, {0xAB, 0x00, 0x01}, {}, {{AL, -127}, {SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"OrNumber", {.cl = 0x10}, {0xBB, 0x02, 0x01}, {}, {{CL, 0x11}, {IP, 3}}, "", {}},
    ExecCase{"XorWithItself", {.al = 0x5A}, {0xAC, 0x00, 0x00}, {}, {{AL, 0}, {SR, Z}, {IP, 3}}, "", {}},
    ExecCase{"XorNumber", {.al = 0x0F}, {0xBC, 0x00, 0xFF}, {}, {{AL, -16}, {SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"FlagsKeepIOnly", {.al = 1, .sr = I | Z | 0x01 | S(0x80)}, {0xB0, 0x00, 0x01}, {}, {{AL, 2}, {SR, I}, {IP, 3}}, "", {}},
    ExecCase{"NumberFormTakesAnyByte", {.al = 1}, {0xB0, 0x00, 0x04}, {}, {{AL, 5}, {IP, 3}}, "", {}},
    ExecCase{"BadDestinationLeavesIp", {.ip = 0x10}, {0xB0, 0x04, 0x01}, {}, {}, kInvalidReg, {}},
    ExecCase{"BadSourceRegisterLeavesIp", {.al = 1, .ip = 0x10}, {0xA0, 0x00, 0x04}, {}, {}, kInvalidReg, {}},
    ExecCase{"BadRegisterFF", {.ip = 0x10}, {0xAA, 0xFF, 0x00}, {}, {}, kInvalidReg, {}}),
    CaseName);
// clang-format on

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(SingleRegister, Execute, ::testing::Values(
    ExecCase{"ShlLosesBit7", {.al = S(0x81)}, {0x9C, 0x00}, {}, {{AL, 0x02}, {IP, 2}}, "", {}},
    ExecCase{"ShlToZero", {.bl = S(0x80)}, {0x9C, 0x01}, {}, {{BL, 0}, {SR, Z}, {IP, 2}}, "", {}},
    ExecCase{"ShrShiftsInZero", {.al = S(0x81)}, {0x9D, 0x00}, {}, {{AL, 0x40}, {IP, 2}}, "", {}},
    ExecCase{"RolCarriesBit7Round", {.al = S(0x81), .sr = O}, {0x9A, 0x00}, {}, {{AL, 0x03}, {SR, 0}, {IP, 2}}, "", {}},
    ExecCase{"RorCarriesBit0Round", {.al = S(0x81)}, {0x9B, 0x00}, {}, {{AL, S(0xC0)}, {SR, Sf}, {IP, 2}}, "", {}},
    ExecCase{"NotInvertsTheByte", {.al = S(0x81)}, {0xAD, 0x00}, {}, {{AL, 0x7E}, {IP, 2}}, "", {}},
    ExecCase{"IncFFToZero", {.al = S(0xFF)}, {0xA4, 0x00}, {}, {{AL, 0}, {SR, Z}, {IP, 2}}, "", {}},
    ExecCase{"Inc7FOverflows", {.cl = 0x7F}, {0xA4, 0x02}, {}, {{CL, -128}, {SR, O | Sf}, {IP, 2}}, "", {}},
    ExecCase{"Dec80To7FWithOOnly", {.al = S(0x80)}, {0xA5, 0x00}, {}, {{AL, 0x7F}, {SR, O}, {IP, 2}}, "", {}},
    ExecCase{"DecKeepsI", {.dl = 1, .sr = I}, {0xA5, 0x03}, {}, {{DL, 0}, {SR, I | Z}, {IP, 2}}, "", {}},
    ExecCase{"BadRegisterAdvancesIp", {.ip = 0x10}, {0x9C, 0x05}, {}, {{IP, 0x12}}, kInvalidReg, {}}),
    CaseName);
// clang-format on

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(Move, Execute, ::testing::Values(
    ExecCase{"NumberIntoRegisterKeepsFlags", {.sr = Z}, {0xD0, 0x01, 0x15}, {}, {{BL, 0x15}, {IP, 3}}, "", {}},
    ExecCase{"NumberZeroSetsNoFlag", {.al = 4}, {0xD0, 0x00, 0x00}, {}, {{AL, 0}, {IP, 3}}, "", {}},
    ExecCase{"FromAddress", {}, {0xD1, 0x00, 0xC0}, {{0xC0, 0x41}}, {{AL, 0x41}, {IP, 3}}, "", {}},
    ExecCase{"FromCellHolding255", {}, {0xD1, 0x02, 0x40}, {{0x40, 255}}, {{CL, -1}, {IP, 3}}, "", {}},
    ExecCase{"ToAddress", {.bl = 5}, {0xD2, 0xC0, 0x01}, {}, {{IP, 3}}, "", {{0xC0, 5}}},
    ExecCase{"FromRegisterAddress", {.bl = S(0xF0)}, {0xD3, 0x00, 0x01}, {{0xF0, 7}}, {{AL, 7}, {IP, 3}}, "", {}},
    ExecCase{"ToRegisterAddress", {.al = -1, .bl = 0x40}, {0xD4, 0x01, 0x00}, {}, {{IP, 3}}, "", {{0x40, -1}}},
    ExecCase{"BadRegisterInByte2", {.ip = 0x10}, {0xD0, 0x04, 0x15}, {}, {}, kInvalidReg, {}},
    ExecCase{"StoreChecksByte3Only", {.ip = 0x10}, {0xD2, 0x40, 0x04}, {}, {}, kInvalidReg, {{0x40, 0}}},
    ExecCase{"StoreToAddress04IsFine", {.al = 9, .ip = 0x10}, {0xD2, 0x04, 0x00}, {}, {{IP, 0x13}}, "", {{0x04, 9}}},
    ExecCase{"IndirectBadAddressRegister", {.ip = 0x10}, {0xD3, 0x00, 0x06}, {}, {}, kInvalidReg, {}},
    ExecCase{"IndirectStoreBadSource", {.ip = 0x10}, {0xD4, 0x00, 0x09}, {}, {}, kInvalidReg, {}}),
    CaseName);
// clang-format on

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(Compare, Execute, ::testing::Values(
    ExecCase{"EqualSetsZOnly", {.al = 5, .sr = O | Sf}, {0xDB, 0x00, 0x05}, {}, {{SR, Z}, {IP, 3}}, "", {}},
    ExecCase{"EqualKeepsI", {.al = 5, .sr = I | O}, {0xDB, 0x00, 0x05}, {}, {{SR, I | Z}, {IP, 3}}, "", {}},
    ExecCase{"FiveAboveMinusOneClearsAll", {.al = 5, .sr = Z | Sf}, {0xDB, 0x00, 0xFF}, {}, {{SR, 0}, {IP, 3}}, "", {}},
    ExecCase{"LessSetsS", {.al = -1}, {0xDB, 0x00, 0x05}, {}, {{SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"Registers", {.al = 3, .bl = 3}, {0xDA, 0x00, 0x01}, {}, {{SR, Z}, {IP, 3}}, "", {}},
    ExecCase{"RegistersLess", {.cl = -100, .dl = 100}, {0xDA, 0x02, 0x03}, {}, {{SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"MemoryCell", {.al = 0x20}, {0xDC, 0x00, 0x40}, {{0x40, 0x20}}, {{SR, Z}, {IP, 3}}, "", {}},
    // A pushed return address of 129 compares as 129, not as the byte's -127.
    ExecCase{"CellWithUnsignedReturnAddress", {.al = 0x7F}, {0xDC, 0x00, 0x40}, {{0x40, 129}}, {{SR, Sf}, {IP, 3}}, "", {}},
    ExecCase{"BadRegisterStillAdvances", {.al = 1, .ip = 0x10, .sr = Z}, {0xDA, 0x00, 0x07}, {}, {{IP, 0x13}}, kInvalidReg, {}},
    ExecCase{"BadFirstRegister", {.ip = 0x10}, {0xDB, 0x04, 0x00}, {}, {{IP, 0x13}}, kInvalidReg, {}}),
    CaseName);
// clang-format on

INSTANTIATE_TEST_SUITE_P(
    Jump, Execute,
    ::testing::Values(ExecCase{"BackToZero", {.ip = 0x10}, {0xC0, 0xF0}, {}, {{IP, 0}}, "", {}},
                      ExecCase{"BelowZeroFaults", {.ip = 0x10}, {0xC0, 0xEF}, {}, {}, kJumpEnd, {}},
                      ExecCase{"UntakenIgnoresDisplacement", {.ip = 0x10}, {0xC1, 0xEF}, {}, {{IP, 0x12}}, "", {}},
                      ExecCase{"TakenBelowZeroFaults", {.ip = 0x10, .sr = Z}, {0xC1, 0xEF}, {}, {}, kJumpEnd, {}},
                      ExecCase{"ToItself", {.ip = 0x10}, {0xC0, 0x00}, {}, {}, "", {}},
                      ExecCase{"ForwardToFF", {.ip = S(0xF0)}, {0xC0, 0x0F}, {}, {{IP, -1}}, "", {}},
                      ExecCase{"PastFFFaults", {.ip = S(0xF0)}, {0xC0, 0x10}, {}, {}, kJumpEnd, {}},
                      ExecCase{"JzTaken", {.ip = 0x10, .sr = Z}, {0xC1, 0x06}, {}, {{IP, 0x16}}, "", {}},
                      ExecCase{"JnzTaken", {.ip = 0x10}, {0xC2, 0xFE}, {}, {{IP, 0x0E}}, "", {}},
                      ExecCase{"JnzUntaken", {.ip = 0x10, .sr = Z}, {0xC2, 0xFE}, {}, {{IP, 0x12}}, "", {}},
                      ExecCase{"JsTaken", {.ip = 0x10, .sr = Sf}, {0xC3, 0x20}, {}, {{IP, 0x30}}, "", {}},
                      ExecCase{"JsUntaken", {.ip = 0x10, .sr = Z | O | I}, {0xC3, 0x20}, {}, {{IP, 0x12}}, "", {}},
                      ExecCase{"JnsTaken", {.ip = 0x10, .sr = Z}, {0xC4, 0x20}, {}, {{IP, 0x30}}, "", {}},
                      ExecCase{"JnsUntaken", {.ip = 0x10, .sr = Sf}, {0xC4, 0x20}, {}, {{IP, 0x12}}, "", {}},
                      ExecCase{"JoTaken", {.ip = 0x10, .sr = O}, {0xC5, 0x20}, {}, {{IP, 0x30}}, "", {}},
                      ExecCase{"JoUntaken", {.ip = 0x10, .sr = Sf | Z}, {0xC5, 0x20}, {}, {{IP, 0x12}}, "", {}},
                      ExecCase{"JnoTaken", {.ip = 0x10, .sr = Sf}, {0xC6, 0x20}, {}, {{IP, 0x30}}, "", {}},
                      ExecCase{"JnoUntaken", {.ip = 0x10, .sr = O}, {0xC6, 0x20}, {}, {{IP, 0x12}}, "", {}},
                      // An IP held unsigned after a return jumps to the same byte and comes back signed.
                      ExecCase{"FromUnsignedIp", {.ip = 200}, {0xC0, 0x02}, {}, {{IP, S(0xCA)}}, "", {}}),
    CaseName);

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(SingleByteAndEndOfMemory, Execute, ::testing::Values(
    ExecCase{"NopAdvances", {.ip = 0x20}, {0xFF}, {}, {{IP, 0x21}}, "", {}},
    ExecCase{"NopAtFEReachesFF", {.ip = S(0xFE)}, {0xFF}, {}, {{IP, -1}}, "", {}},
    ExecCase{"NopAtFF", {.ip = -1}, {0xFF}, {}, {}, kEnd, {}},
    ExecCase{"HaltAtFF", {.ip = -1}, {0x00}, {}, {}, kEnd, {}},
    ExecCase{"TwoBytesAtFE", {.ip = S(0xFE)}, {0x9C, 0x00}, {}, {}, kEnd, {}},
    ExecCase{"TwoBytesAtFD", {.ip = S(0xFD)}, {0x9C, 0x00}, {}, {{AL, 0}, {SR, Z}, {IP, -1}}, "", {}},
    ExecCase{"JumpAtFE", {.ip = S(0xFE)}, {0xC0, 0x00}, {}, {}, kEnd, {}},
    ExecCase{"ThreeBytesAtFD", {.ip = S(0xFD)}, {0xB0, 0x00, 0x01}, {}, {}, kEnd, {}},
    ExecCase{"ThreeBytesAtFC", {.ip = S(0xFC)}, {0xB0, 0x00, 0x01}, {}, {{AL, 1}, {IP, -1}}, "", {}},
    // The check comes before the operands are read: no register fault at FE.
    ExecCase{"BeforeRegisterCheck", {.ip = S(0xFE)}, {0xA4, 0x07}, {}, {}, kEnd, {}},
    ExecCase{"IllegalOpcodeLeavesIp", {.ip = 0x30}, {0x01}, {}, {}, "Illegal op code not recognised by CPU.", {}}),
    CaseName);
// clang-format on

// Every opcode of the instruction set with its length; everything else is illegal.
const std::vector<std::pair<int, int>> kInstructionSet = {
    {0x00, 1}, {0x9A, 2}, {0x9B, 2}, {0x9C, 2}, {0x9D, 2}, {0xA0, 3}, {0xA1, 3}, {0xA2, 3}, {0xA3, 3},
    {0xA4, 2}, {0xA5, 2}, {0xA6, 3}, {0xAA, 3}, {0xAB, 3}, {0xAC, 3}, {0xAD, 2}, {0xB0, 3}, {0xB1, 3},
    {0xB2, 3}, {0xB3, 3}, {0xB6, 3}, {0xBA, 3}, {0xBB, 3}, {0xBC, 3}, {0xC0, 2}, {0xC1, 2}, {0xC2, 2},
    {0xC3, 2}, {0xC4, 2}, {0xC5, 2}, {0xC6, 2}, {0xCA, 2}, {0xCB, 1}, {0xCC, 2}, {0xCD, 1}, {0xD0, 3},
    {0xD1, 3}, {0xD2, 3}, {0xD3, 3}, {0xD4, 3}, {0xDA, 3}, {0xDB, 3}, {0xDC, 3}, {0xE0, 2}, {0xE1, 2},
    {0xEA, 1}, {0xEB, 1}, {0xF0, 2}, {0xF1, 2}, {0xFC, 1}, {0xFD, 1}, {0xFE, 1}, {0xFF, 1}};

// Tries each of the 256 byte values as an opcode on a fresh machine, so that no fault or register
// carries over from one value to the next.
TEST(Fetch, EveryByteOutsideTheInstructionSetIsIllegalAndLeavesIp) {
    std::set<int> legal;
    for (const auto& [op, len] : kInstructionSet) legal.insert(op);
    // A byte listed twice would collapse in the set, so this count also shows that the table has
    // no duplicates. It has to change together with the table and with the 53 in the
    // InstructionSet test.
    ASSERT_EQ(legal.size(), 53u);
    for (int op = 0; op < 256; ++op) {
        Cpu t;
        // The zero operands name AL or the number 0, so a legal opcode that takes registers does
        // not fail on an invalid one.
        t.Poke(0x40, {op, 0x00, 0x00});
        t.SetRegs({.ip = 0x40});
        t.Step();
        // A legal opcode may still stop for a reason of its own, as B3 00 00 does by dividing by
        // zero. Only the illegal opcode message is therefore ruled out here, not every kind of
        // stop.
        if (legal.count(op)) {
            EXPECT_NE(t.Message(), "Illegal op code not recognised by CPU.") << std::hex << op;
        } else {
            EXPECT_EQ(t.Message(), "Illegal op code not recognised by CPU.") << std::hex << op;
            EXPECT_EQ(t.m.reg(IP), 0x40) << std::hex << op;
            // SetRegs takes the written registers after loading them, which empties the set, so
            // anything found here would come from the step itself.
            EXPECT_EQ(t.m.takeWrittenRegisters(), 0) << std::hex << op;
        }
    }
}

// Checks the limit from both sides for each length in the table. A three-byte instruction at FD
// would leave IP at 100 and must stop; at FC it leaves IP at FF and may run.
TEST(Fetch, EachOpcodeMustFitBelowTheEndOfMemory) {
    // Placed so that the byte after it would be 100 the instruction stops; one byte lower it runs.
    for (const auto& [op, len] : kInstructionSet) {
        Cpu tooHigh;
        tooHigh.Poke(0x100 - len, {op, 0x00, 0x00});
        // IP is loaded as a held value, so an address above 7F has to go through S: FD becomes -3.
        tooHigh.SetRegs({.ip = S(0x100 - len)});
        tooHigh.Step();
        EXPECT_EQ(tooHigh.Message(), kEnd) << std::hex << op;
        // Ip() is compared as an address from 0 to 255, unlike reg(IP), which would give the
        // signed held value. It must still point at the instruction that did not fit.
        EXPECT_EQ(tooHigh.Ip(), 0x100 - len) << std::hex << op;

        Cpu fits;
        fits.Poke(0xFF - len, {op, 0x00, 0x00});
        // With operand 00, INT takes its target from cell 00. This cell would otherwise hold the
        // 00 that the Cpu constructor put there.
        fits.Cell(0x00, 0x50); // a vector for INT 00
        fits.SetRegs({.bl = 1, .ip = S(0xFF - len)});
        fits.Step();
        // Fitting does not mean succeeding: A3 00 00 divides AL by itself while AL is 0 and stops
        // as a division by zero. Only the end of memory message would be wrong here.
        EXPECT_NE(fits.Message(), kEnd) << std::hex << op;
    }
}

TEST(Halt, StopsTheRunAndStaysOnTheZeroWithoutTouchingRegisters) {
    Cpu t;
    t.Poke(0x05, {0x00});
    t.SetRegs({.al = 3, .ip = 5});
    // Set beforehand so that the first pass proves that HALT clears the flag. The second pass then
    // steps a machine that is already stopped, which step() allows.
    t.m.setRunning(true);
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(t.Step(), StepResult::Halted); // every later step halts again
        EXPECT_FALSE(t.m.running());
        // IP is not moved past the 00, and this is why the second pass fetches the same HALT
        // again.
        EXPECT_EQ(t.m.reg(IP), 5);
        EXPECT_TRUE(t.m.noError());
        EXPECT_EQ(t.m.takeWrittenRegisters(), 0); // no register line highlighted
    }
}

// The whole event list is compared, so a second call or any other bus call during CLO would fail
// too. CLO is one byte long, which takes IP from 7 to 8.
TEST(Clo, ClosesThePeripheralWindowsAndAdvances) {
    Cpu t;
    t.Poke(0x07, {0xFE});
    t.SetRegs({.ip = 7});
    t.Step();
    EXPECT_EQ(t.bus.events, std::vector<std::string>{"clo"});
    EXPECT_EQ(t.m.reg(IP), 8);
    EXPECT_TRUE(t.m.noError());
}

// A division by zero is a result of its own and not an error stop: the run ends, but noError stays
// true and there is no fault message.
TEST(DivideByZero, ShowsTheBoxStopsTheRunAndChangesNothing) {
    struct Case {
        std::vector<int> code;
        Regs before;
    };
    // Division and remainder, each with a number and with a register as the divisor. In the
    // register forms BL or DL is zero because Regs starts at zero. The differing SR values show
    // that the flags are left alone as well, where a completed operation would have replaced O, S
    // and Z.
    const std::vector<Case> cases = {{{0xB3, 0x00, 0x00}, {.al = 5, .ip = 0x10, .sr = Z}},
                                     {{0xA6, 0x00, 0x01}, {.al = 5, .ip = 0x10, .sr = I}},
                                     {{0xA3, 0x02, 0x03}, {.cl = -7, .ip = 0x10}},
                                     {{0xB6, 0x01, 0x00}, {.bl = 1, .ip = 0x10, .sr = Sf}}};
    for (const auto& c : cases) {
        Cpu t;
        t.Poke(0x10, c.code);
        t.SetRegs(c.before);
        t.m.setRunning(true);
        EXPECT_EQ(t.Step(), StepResult::DivideByZero);
        // The array includes IP, so this also requires IP to stay at 10. The repeated step below
        // depends on that to meet the same instruction.
        EXPECT_EQ(t.Registers(), c.before.array());
        EXPECT_FALSE(t.m.running());
        EXPECT_TRUE(t.m.noError());
        EXPECT_EQ(t.m.takeWrittenRegisters(), 0);
        EXPECT_TRUE(t.bus.events.empty());
        EXPECT_EQ(t.Step(), StepResult::DivideByZero); // the same instruction again
        EXPECT_EQ(t.Registers(), c.before.array());
    }
}

// Two stores on either side of the boundary at C0: the first must tell the bus that the screen was
// written, the second, to BF, must not.
TEST(Move, StoreIntoScreenMemoryShowsTheVdu) {
    Cpu t;
    t.Poke(0x00, {0xD2, 0xC0, 0x00, 0xD2, 0xBF, 0x00});
    // Gives the cell a source span before the store. Without one, the length of 0 expected
    // afterwards would prove nothing, since the constructor sets an empty span for each cell.
    t.Span(0xC0, 12, 4);
    t.SetRegs({.al = 0x41});
    t.Step();
    EXPECT_EQ(t.bus.events, std::vector<std::string>{"screen"});
    EXPECT_EQ(t.m.cellHex(0xC0), "41");
    EXPECT_EQ(t.map.textOf(t.m, 0xC0), "41"); // the source view shows the written byte
    EXPECT_EQ(t.m.cellState(0xC0), CellState::Written);
    // spanOf takes the machine's cell state into account and gives no source for a written cell,
    // whereas span below returns what the map itself stores. The store changes the machine only,
    // so restoring the cell's state is enough to bring its source back.
    EXPECT_EQ(t.map.spanOf(t.m, 0xC0).length, 0);
    EXPECT_EQ(t.map.span(0xC0), (SourceSpan{12, 4})); // the map keeps it for a step back
    t.Step();                                         // BF is ordinary RAM
    // Still the one event from the first store.
    EXPECT_EQ(t.bus.events.size(), 1u);
}

TEST(Program, LoopCountsDownThroughTheFlags) {
    // MOV CL,05; loop: DEC CL; JNZ loop; HALT
    Cpu t;
    // FE is -2 and counts from the JNZ at 05, so the jump goes back to the DEC at 03. No registers
    // are loaded first: the program relies on a new machine starting at IP 00.
    t.Poke(0x00, {0xD0, 0x02, 0x05, 0xA5, 0x02, 0xC2, 0xFE, 0x00});
    t.m.setRunning(true);
    int steps = 0;
    // HALT ends the loop by clearing the running flag. The limit of 100 turns a jump that never
    // falls through into a failed count instead of a test that hangs.
    while (t.m.running() && steps < 100) {
        t.Step();
        ++steps;
    }
    // One MOV, five rounds of DEC and JNZ, and one HALT make 12 steps. The last JNZ is not taken
    // but still counts as a step.
    EXPECT_EQ(steps, 1 + 5 * 2 + 1);
    EXPECT_EQ(t.m.reg(CL), 0);
    // Z comes from the DEC that brought CL to 0; the untaken JNZ and the HALT after it leave the
    // flags as they are.
    EXPECT_EQ(t.m.reg(SR), Z);
    EXPECT_EQ(t.m.reg(IP), 7);
    EXPECT_TRUE(t.m.noError());
}

// Compares the machine's opcode tables with the list written out in this file, so a changed length
// or a missing row shows up as a difference between two separate sources.
TEST(InstructionSet, EveryOpcodeHasItsOwnRowWithTheLengthTheCpuFetches) {
    ASSERT_EQ(kOpcodes.size(), kInstructionSet.size());
    for (const auto& [op, len] : kInstructionSet) {
        EXPECT_EQ(InstructionLength(static_cast<uint8_t>(op)), len) << std::hex << op;
        // The table indexed by opcode byte is checked apart from InstructionLength, so that the
        // two cannot disagree about a length unnoticed.
        EXPECT_EQ(kOpcodeByByte[static_cast<size_t>(op)].length, len) << std::hex << op;
        EXPECT_NE(kOpcodeByByte[static_cast<size_t>(op)].group, ExecGroup::Unnamed) << std::hex << op;
    }
    int illegal = 0;
    // Each comparison adds 0 or 1. An entry counts as illegal only if it has both no length and no
    // group, so a half-filled row is missed here and makes the total too small.
    for (const OpcodeEntry& e : kOpcodeByByte) illegal += e.length == 0 && e.group == ExecGroup::Unnamed;
    // The loop above found a group for each of the 53 listed opcodes, so 203 empty entries means
    // that no byte outside the list has a row.
    EXPECT_EQ(illegal, 256 - 53);
}

} // namespace
