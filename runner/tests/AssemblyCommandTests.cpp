// The Assemble command through the runner: the registers reset by every assembly, the program
// loaded into RAM, the error stop of a faulty source, sourceChanged, "Nothing to assemble." and a
// second assembly replacing the first.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/Runner.h"
#include "runner/tests/RecordingDisplay.h"

using namespace ferrule;
using ferrule::testing::RecordingDisplay;

namespace {

struct Command {
    RecordingDisplay display;
    Runner runner{&display};

    bool Assemble(const std::string& source) { return runner.assemble(source, source.size()); }
    Machine& machine() { return runner.machine(); }
};

constexpr uint8_t kAllRegisters = 0x7F;

TEST(AssembleCommand, ShowsOnlyTheStagesLoadsTheProgramAndClearsSourceChanged) {
    Command c;
    c.runner.setRegister(AL, 7, false);
    c.display.clear();
    ASSERT_TRUE(c.runner.sourceChanged());
    ASSERT_TRUE(c.Assemble("NOP\r\nEND"));
    // Resetting the registers shows nothing on the status line; the four stages follow each other.
    const std::vector<std::string> expected = {" Make tokens.", " Make tokens.  Parse tokens.",
                                               " Make tokens.  Parse tokens.  Calculate jumps.",
                                               " Make tokens.  Parse tokens.  Calculate jumps.  Success."};
    EXPECT_EQ(c.display.statuses, expected);
    EXPECT_EQ(c.display.kinds.back(), StatusKind::Stage);
    EXPECT_EQ(c.display.selections.back(), std::make_pair(0, 3)); // the first statement
    EXPECT_EQ(c.display.written, kAllRegisters);
    EXPECT_EQ(c.machine().reg(AL), 0);
    EXPECT_FALSE(c.runner.sourceChanged());
    EXPECT_TRUE(c.runner.hasProgram());
    EXPECT_TRUE(c.machine().noError());
    EXPECT_EQ(c.machine().cellHex(0), "FF");
    EXPECT_EQ(c.runner.cellText(0), "NOP");
    EXPECT_EQ(c.runner.cellSpan(0), (SourceSpan{0, 3}));
    EXPECT_EQ(c.machine().cellHex(1), "00");
    EXPECT_EQ(c.machine().cellHex(0xC0), "20");
    EXPECT_EQ(c.display.count("page"), 0);
}

// Every way a source can fail is an error stop: the run ends, nothing executes until the next
// successful assembly, the message stands in red and the source page comes to the front.
struct FailCase {
    const char* name;
    std::string source;
    std::string message;
    int reports = 1; // error reports: a refused byte reports each time
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FaultySource : public ::testing::TestWithParam<FailCase> {};

TEST_P(FaultySource, IsAnErrorStopAndKeepsSourceChanged) {
    const auto& p = GetParam();
    Command c;
    c.machine().setRunning(true);
    EXPECT_FALSE(c.Assemble(p.source));
    EXPECT_FALSE(c.machine().noError());
    EXPECT_FALSE(c.machine().running());
    EXPECT_EQ(c.display.count("stopped"), p.reports);
    EXPECT_EQ(c.display.count("page"), p.reports);
    EXPECT_EQ(c.runner.statusText(), p.message);
    EXPECT_EQ(c.display.kinds.back(), StatusKind::Error);
    EXPECT_TRUE(c.runner.sourceChanged());
    EXPECT_EQ(c.runner.step(), StepResult::Error);
    EXPECT_EQ(c.machine().reg(IP), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultySource,
    ::testing::Values(FailCase{"unknownWord", "FOO", "Expected a comment, label or machine instruction.  Got FOO."},
                      FailCase{"badOperand", "INC 5\r\nEND", "Expected AL, BL, CL or DL.  Got 5"},
                      FailCase{"missingComma", "ADD AL BL\r\nEND", "Expected ,  Got BL"},
                      FailCase{"noEnd", "NOP", "Expected  END  at the end of the source code."},
                      FailCase{"noTokens", "  \r\n\t", "Expected  END  at the end of the source code."},
                      FailCase{"duplicateLabel", "L:\r\nL:\r\nEND", "Duplicate destination labels are not allowed."},
                      FailCase{"beyondRam", "ORG FF\r\nMOV AL,1\r\nEND", "Can not generate code beyond the end of RAM.",
                               3},
                      FailCase{"jumpWithoutDestination", "JMP X\r\nEND", "Jump without a destination.  X"}),
    [](const ::testing::TestParamInfo<FailCase>& tested) { return std::string(tested.param.name); });

TEST(AssembleCommand, FailedParseShowsTwoStagesThenTheMessage) {
    Command c;
    EXPECT_FALSE(c.Assemble("FOO"));
    ASSERT_EQ(c.display.statuses.size(), 3u);
    EXPECT_EQ(c.display.statuses[1], " Make tokens.  Parse tokens.");
    EXPECT_EQ(c.display.statuses[2], " Expected a comment, label or machine instruction.  Got FOO.");
    EXPECT_EQ(c.display.selections.back(), std::make_pair(0, 3));
}

TEST(AssembleCommand, RegistersAreResetAlsoByAFailedAssembly) {
    Command c;
    c.runner.setRegister(BL, 9, true);
    c.runner.setRegister(SP, 0x10, false);
    c.display.clear();
    EXPECT_FALSE(c.Assemble("FOO"));
    EXPECT_EQ(c.machine().reg(BL), 0);
    EXPECT_EQ(c.machine().reg(SR), 0);
    EXPECT_EQ(c.machine().reg(SP), -65);
    EXPECT_EQ(c.display.written, kAllRegisters);
}

TEST(AssembleCommand, NothingToAssembleKeepsTheListAndEmptiesRam) {
    Command c;
    ASSERT_TRUE(c.Assemble("NOP\r\nEND"));
    const auto list = c.runner.assembler().listFile();
    c.runner.setRegister(AL, 5, false);
    EXPECT_FALSE(c.runner.assemble("", 0));
    EXPECT_EQ(c.runner.statusText(), "Nothing to assemble.");
    EXPECT_EQ(c.display.statuses.back(), " Nothing to assemble.");
    EXPECT_EQ(c.display.kinds.back(), StatusKind::Error);
    EXPECT_EQ(c.runner.assembler().listFile(), list);
    EXPECT_FALSE(c.runner.hasProgram());
    EXPECT_TRUE(c.runner.assembler().tokens().empty());
    for (int a = 0; a < 256; ++a) ASSERT_EQ(c.machine().cellState(a), CellState::Empty) << a;
    EXPECT_EQ(c.machine().reg(AL), 0);
    EXPECT_EQ(c.machine().reg(SP), -65);
    // Nothing was assembled: the error state and sourceChanged stay as they were.
    EXPECT_TRUE(c.machine().noError());
    EXPECT_FALSE(c.runner.sourceChanged());
    EXPECT_EQ(c.display.count("page"), 0);
}

TEST(AssembleCommand, ASecondAssemblyReplacesTheFirst) {
    Command c;
    ASSERT_TRUE(c.Assemble("L: MOV AL,1\r\nJMP L\r\nEND"));

    // The labels of the first program are gone; its cells hold the second image.
    EXPECT_FALSE(c.Assemble("JMP L\r\nEND"));
    EXPECT_EQ(c.runner.statusText(), "Jump without a destination.  L");
    EXPECT_EQ(c.runner.assembler().tokens().size(), 3u);
    EXPECT_EQ(c.machine().cellHex(0), "C0");
    EXPECT_EQ(c.machine().cellHex(1), "??");
    EXPECT_EQ(c.runner.cellText(2), "END");

    // A parse that stops early fills no cells: none of the earlier program is left.
    EXPECT_FALSE(c.Assemble("NOP\r\nFOO\r\nEND"));
    EXPECT_EQ(c.runner.cellText(0), "NOP");
    for (int a = 1; a < 256; ++a) ASSERT_EQ(c.machine().cellState(a), CellState::Empty) << a;

    // A successful assembly after the failures ends the error state.
    EXPECT_TRUE(c.Assemble("MOV BL,2\r\nEND"));
    EXPECT_TRUE(c.machine().noError());
    EXPECT_EQ(c.machine().cellHex(2), "02");
    EXPECT_EQ(c.runner.cellText(3), "END");
    EXPECT_EQ(c.runner.step(), StepResult::Executed);
    EXPECT_EQ(c.machine().reg(BL), 2);
}

} // namespace
