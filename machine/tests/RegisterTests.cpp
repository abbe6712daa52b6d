// SetRegister's flag rules and wrapping, RegisterText's three radixes, the state after creation.

#include <gtest/gtest.h>

#include "machine/Machine.h"
#include "machine/RegisterText.h"
#include "machine/tests/TestNames.h"

using namespace ferrule;

namespace {

// Checks how a raw integer becomes a register value with flags, which register lines a write marks
// as written, and how a value is printed. Table rows load SR, call setRegister on AL and compare
// both registers. takeWrittenRegisters empties the mask it returns, so the mask tests depend on
// the order of writes and takes.
struct SetRegisterCase {
    int16_t srBefore;
    int raw;
    bool setFlags;
    int16_t stored;
    int16_t srAfter;
};

// PlainName spells the minus sign as _2D, so -129 gives raw__2D129.
void PrintTo(const SetRegisterCase& c, std::ostream* os) {
    *os << "SR_" << c.srBefore << "_raw_" << ferrule::testing::PlainName(std::to_string(c.raw))
        << (c.setFlags ? "_flags" : "_no_flags");
}

class SetRegisterTable : public ::testing::TestWithParam<SetRegisterCase> {};

TEST_P(SetRegisterTable, WrapsAndDerivesFlagsFromTheUnwrappedValue) {
    const auto& c = GetParam();
    Machine m;
    m.loadRegister(SR, c.srBefore);
    m.setRegister(AL, c.raw, c.setFlags);
    EXPECT_EQ(m.reg(AL), c.stored);
    EXPECT_EQ(m.reg(SR), c.srAfter);
}

// 200 is stored as 200 - 256 = -56: O because 200 exceeds 127, S because bit 7 of the stored byte
// is set. S follows the stored byte and not the raw sign, which is why -129, stored as 127, gives
// O alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetRegisterTable,
    ::testing::Values(SetRegisterCase{0, 256, true, 0, kFlagO},            // wraps to 0: O, not Z
                      SetRegisterCase{0, 0, true, 0, kFlagZ},              // exactly 0: Z only
                      SetRegisterCase{0, -129, true, 127, kFlagO},         // below -128: O, bit 7 clear
                      SetRegisterCase{0, 200, true, -56, kFlagO | kFlagS}, // above 127 with bit 7: O and S
                      SetRegisterCase{0, 128, true, -128, kFlagO | kFlagS},
                      SetRegisterCase{0, -256, true, 0, kFlagO}, // 0x80 + 0x80
                      SetRegisterCase{0, -5, true, -5, kFlagS}, SetRegisterCase{0, 5, true, 5, 0},
                      SetRegisterCase{kFlagI | kFlagZ | 0x01 | 0x80, 5, true, 5, kFlagI}, // keeps only I
                      SetRegisterCase{kFlagI, 0, true, 0, kFlagI | kFlagZ},
                      SetRegisterCase{kFlagZ, 200, false, -56, kFlagZ}, // no flags: SR untouched
                      SetRegisterCase{0, 0x1FF, false, -1, 0}, SetRegisterCase{0, 0x17F, false, 127, 0}));

TEST(SetRegister, WithoutFlagsLeavesTheSrLineAlone) {
    // Creation leaves all seven lines marked, so the mask has to be emptied before a single write
    // can be seen alone.
    Machine m;
    (void)m.takeWrittenRegisters();
    m.setRegister(AL, 200, false);
    EXPECT_EQ(m.takeWrittenRegisters(), 1u << AL);
    EXPECT_EQ(m.reg(AL), -56);
    m.setRegister(BL, 1, true);
    // SR is 0 before and after this write, yet its line is marked: the mask records writes, not
    // changes.
    EXPECT_EQ(m.takeWrittenRegisters(), (1u << SR) | (1u << BL));
    EXPECT_EQ(m.takeWrittenRegisters(), 0); // taken once
}

// 200 and -56 share bits and hex and differ only in the decimal, which shows the int16_t as held.
TEST(RegisterText, ShowsBinaryHexAndSignedDecimal) {
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {0, "00000000 00 +000"},   {-1, "11111111 FF -001"},   {-65, "10111111 BF -065"},  {200, "11001000 C8 +200"},
        {-56, "11001000 C8 -056"}, {0x12, "00010010 12 +018"}, {-128, "10000000 80 -128"}, {127, "01111111 7F +127"},
        {-10, "11110110 F6 -010"}, {-99, "10011101 9D -099"},  {-100, "10011100 9C -100"}, {9, "00001001 09 +009"},
        {10, "00001010 0A +010"},  {99, "01100011 63 +099"},   {100, "01100100 64 +100"},  {255, "11111111 FF +255"},
        {129, "10000001 81 +129"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(RegisterText(v), text) << v;
}

TEST(MachineState, AfterCreationTheLinesReadTheResetState) {
    Machine m;
    const char* expected[7] = {"AL 00000000 00 +000", "BL 00000000 00 +000", "CL 00000000 00 +000",
                               "DL 00000000 00 +000", "IP 00000000 00 +000", "SP 10111111 BF -065",
                               "SR 00000000 00 +000"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(RegisterLine(i, m.reg(i)), expected[i]);
    EXPECT_FALSE(m.running());
    // noError starts false although no instruction has failed yet.
    EXPECT_FALSE(m.noError());
    for (int a = 0; a < 256; ++a) EXPECT_EQ(m.cellState(a), CellState::Empty);
    // The reset wrote all seven lines.
    EXPECT_EQ(m.takeWrittenRegisters(), 0x7F);
}

} // namespace
