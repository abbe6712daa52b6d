// A fault of the running program through the runner: the run stops, the list file gets ";" and
// "; " + message, the message stands on the status line in red, the source page comes to the front
// and the current token is selected; then the current-instruction display moves the selection to
// the instruction at IP. Nothing runs again until the next successful assembly.

#include "runner/tests/RunnerFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

struct FaultCase {
    const char* name;
    std::string source;
    int16_t sp;      // SP before the faulty step (kEmptyStack unless the case needs another)
    int stepsBefore; // steps that run cleanly first
    std::string message;
    std::pair<int, int> instruction; // the selection the current-instruction display makes after it
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CpuFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CpuFault, IsAnErrorStop) {
    const auto& c = GetParam();
    RecordingDisplay d;
    Runner r(&d);
    AssembleSource(r, c.source);
    r.machine().loadRegister(SP, c.sp);
    r.machine().setRunning(true);
    for (int i = 0; i < c.stepsBefore; ++i) ASSERT_EQ(r.step(), StepResult::Executed) << i;
    d.clear();
    const size_t listBefore = r.assembler().listFile().size();

    EXPECT_EQ(r.step(), StepResult::Error);
    EXPECT_FALSE(r.machine().noError());
    EXPECT_FALSE(r.machine().running());
    const auto& list = r.assembler().listFile();
    ASSERT_EQ(list.size(), listBefore + 2);
    EXPECT_EQ(list[listBefore], ";");
    EXPECT_EQ(list[listBefore + 1], "; " + c.message);
    EXPECT_EQ(r.statusText(), c.message);
    ASSERT_FALSE(d.statuses.empty());
    EXPECT_EQ(d.statuses.back(), " " + c.message);
    EXPECT_EQ(d.kinds.back(), StatusKind::Error);
    EXPECT_EQ(d.count("stopped"), 1);
    EXPECT_EQ(d.count("page"), 1);
    // First the current token (the parse ended on END), then the instruction at IP, if it has text.
    const SourceSpan token = *r.assembler().currentTokenSpan();
    ASSERT_FALSE(d.selections.empty());
    EXPECT_EQ(d.selections.front(), std::make_pair(token.start, token.length));
    EXPECT_EQ(d.selections.back(), c.instruction);
    // The error state: the instruction shows no status (the message stays, the selection moved to the
    // instruction), and nothing executes any more.
    EXPECT_TRUE(d.instructions.empty());
    EXPECT_EQ(r.status().kind, StatusKind::Error);
    EXPECT_EQ(r.statusText(), c.message);
    ASSERT_TRUE(r.status().span);
    EXPECT_EQ(std::make_pair(r.status().span->start, r.status().span->length), c.instruction);
    const auto registersAfter = r.machine().registers();
    EXPECT_EQ(r.step(), StepResult::Error);
    EXPECT_EQ(r.machine().registers(), registersAfter);
    EXPECT_EQ(r.assembler().listFile().size(), listBefore + 2);
}

const std::string kEnd = "\r\nEND";

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, CpuFault, ::testing::Values(
    FaultCase{"IllegalOpcode", "DB 01" + kEnd, kEmptyStack, 0, "Illegal op code not recognised by CPU.", {3, 2}},
    FaultCase{"InvalidRegister", "NOP\r\nDB D0\r\nDB 07\r\nDB 00" + kEnd, kEmptyStack, 1, "Invalid register in machine code.", {8, 2}},
    FaultCase{"StackUnderflow", "POP AL" + kEnd, kEmptyStack, 0, "Stack underflow.", {8, 3}},
    FaultCase{"StackOverflow", "PUSH BL" + kEnd, 0, 0, "Stack overflow.", {9, 3}},
    FaultCase{"JumpBeyondMemory", "DB C0\r\nDB 80" + kEnd, kEmptyStack, 0, "Can not jump beyond end of memory.", {3, 2}},
    FaultCase{"BadPort", "OUT 10" + kEnd, kEmptyStack, 0, "I/O Ports 0..F are available.", {8, 3}}),
    [](const ::testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(CpuFault, BeyondTheEndOfMemoryLeavesIpOnTheInstruction) {
    RecordingDisplay d;
    Runner r(&d);
    AssembleSource(r, "NOP" + kEnd);
    r.machine().setCell(0xFF, {CellState::Assembled, -1});
    r.assembler().sourceMap().set(0xFF, {0, 3}, "NOP");
    r.setRegister(IP, -1, false);
    EXPECT_EQ(r.step(), StepResult::Error);
    EXPECT_EQ(r.assembler().listFile().back(), "; Can not execute code beyond the end of memory.");
    EXPECT_EQ(r.machine().ip(), 0xFF);
    EXPECT_EQ(d.selections.back(), std::make_pair(0, 3)); // the NOP's text, shown at FF
}

TEST(CpuFault, InTheHardwareInterruptIsAnErrorStopToo) {
    RecordingDisplay d;
    Runner r(&d);
    AssembleSource(r, "NOP\r\nSTI" + kEnd);
    r.machine().setRunning(true);
    r.step();
    r.step();
    r.machine().loadRegister(SP, 0);
    d.clear();
    EXPECT_EQ(r.timerInterrupt(), InterruptResult::TakenWithFault);
    EXPECT_EQ(r.assembler().listFile().back(), "; Stack overflow.");
    EXPECT_EQ(d.statuses.back(), " Stack overflow.");
    EXPECT_EQ(d.count("stopped"), 1);
    EXPECT_FALSE(r.machine().running());
}

} // namespace
