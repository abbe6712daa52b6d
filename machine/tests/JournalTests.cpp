// The machine's journal: what a step writes down before it changes anything, and the restore that
// takes the step back exactly, also after faults, stack overflows and the hardware interrupt.

#include "machine/MachineJournal.h"
#include "machine/tests/CpuFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }

// Everything a step may change, to compare whole machines.
struct MachineState {
    std::array<int16_t, kRegisterCount> registers{};
    std::array<int16_t, 256> values{};
    std::array<CellState, 256> states{};
    std::array<SourceSpan, 256> spans{};
    std::array<std::string, 256> texts;
    bool running = false, noError = false;
    std::string fault;
    friend bool operator==(const MachineState&, const MachineState&) = default;
};

MachineState StateOf(const Cpu& t) {
    const Machine& m = t.m;
    MachineState s;
    s.registers = m.registers();
    for (int a = 0; a < 256; ++a) {
        const auto i = static_cast<size_t>(a);
        s.values[i] = m.readRam(a);
        s.states[i] = m.cellState(a);
        s.spans[i] = t.map.spanOf(m, a);
        s.texts[i] = t.map.textOf(m, a);
    }
    s.running = m.running();
    s.noError = m.noError();
    s.fault = m.faultMessage();
    return s;
}

struct UndoCase {
    const char* name;
    Regs before;
    std::vector<int> code; // at the byte of before.ip
    Cells ramBefore;
    std::vector<int> stored; // the cells the step stores into, in order
};

std::string UndoCaseName(const ::testing::TestParamInfo<UndoCase>& param) { return param.param.name; }
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class Journal : public ::testing::TestWithParam<UndoCase> {};

// One step with a journal, then the restore: the journal names exactly the cells the step stored
// into, and the restored machine equals the machine before the step in every register and cell.
TEST_P(Journal, RestoreTakesTheStepBack) {
    const UndoCase& c = GetParam();
    Cpu t;
    t.Poke(c.before.ip & 0xFF, c.code);
    for (const auto& [a, v] : c.ramBefore) t.Cell(a, v);
    for (int a = 0; a < 256; ++a) t.Span(a, a * 3, a % 4); // source text on most cells
    t.SetRegs(c.before);
    t.m.setRunning(true);
    const MachineState before = StateOf(t);

    MachineJournal journal;
    t.m.setJournal(&journal);
    t.Step();
    ASSERT_EQ(journal.cells.size(), c.stored.size());
    for (size_t i = 0; i < c.stored.size(); ++i) {
        const int a = c.stored[i];
        EXPECT_EQ(journal.cells[i].address, a);
        EXPECT_EQ(journal.cells[i].value, before.values[static_cast<size_t>(a)]);
        EXPECT_EQ(t.m.cellState(a), CellState::Written);
    }
    EXPECT_NE(StateOf(t), before);
    t.m.restore(journal);
    EXPECT_EQ(StateOf(t), before);
    EXPECT_EQ(t.m.takeWrittenRegisters(), 0x7F); // every register line is shown again
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Instructions, Journal, ::testing::Values(
    UndoCase{"AddSetsFlags", {.al = 0x7F, .bl = 1}, {0xA0, 0x00, 0x01}, {}, {}},
    UndoCase{"MoveIntoTheScreen", {.al = 0x41}, {0xD2, 0xC5, 0x00}, {}, {0xC5}},
    UndoCase{"MoveThroughARegister", {.al = 0x41, .bl = 0x30}, {0xD4, 0x01, 0x00}, {}, {0x30}},
    UndoCase{"PushAndItsSp", {.cl = 9}, {0xE0, 0x02}, {}, {0xBF}},
    UndoCase{"PushIntoAFullStackStoresAndFaults", {.bl = 9, .ip = 0x10, .sp = 0}, {0xE0, 0x01}, {}, {0x00}},
    UndoCase{"PopfLoadsEveryBit", {.sp = S(0xBE)}, {0xEB}, {{0xBF, 0xFF}}, {}},
    UndoCase{"CallHoldsIpUnsigned", {.ip = 0x10}, {0xCA, 0xC8}, {}, {0xBF}},
    UndoCase{"CallWithAFullStack", {.ip = 0x10, .sp = 0}, {0xCA, 0x50}, {}, {0x00}},
    UndoCase{"RetUnderflow", {.ip = 0x30}, {0xCB}, {}, {}},
    UndoCase{"IntThroughItsVector", {.ip = 0x20}, {0xCC, 0x02}, {{0x02, 0x50}}, {0xBF}},
    UndoCase{"IllegalOpcodeFaults", {.ip = 0x40}, {0xFF}, {}, {}},
    UndoCase{"InstructionBeyondRam", {.ip = S(0xFE)}, {0xD0, 0x00}, {}, {}},
    UndoCase{"HaltStopsTheRun", {.ip = 0x08}, {0x00}, {}, {}}),
    UndoCaseName);
// clang-format on

TEST(JournalTest, DivisionByZeroChangesNothingButTheRun) {
    Cpu t;
    t.Poke(0x00, {0xA3, 0x00, 0x01}); // DIV AL,BL with BL 0
    t.m.setRunning(true);
    MachineJournal journal;
    t.m.setJournal(&journal);
    EXPECT_EQ(t.Step(), StepResult::DivideByZero);
    EXPECT_FALSE(t.m.running());
    EXPECT_TRUE(journal.running);
    EXPECT_TRUE(journal.cells.empty());
    t.m.restore(journal);
    EXPECT_TRUE(t.m.running());
}

TEST(JournalTest, TheHardwareInterruptIsAStepOfItsOwn) {
    Cpu t;
    t.Cell(0x02, 0x60);
    t.SetRegs({.ip = 0x14, .sr = kFlagI});
    t.m.setRunning(true);
    const MachineState before = StateOf(t);
    MachineJournal journal;
    t.m.setJournal(&journal);
    ASSERT_EQ(t.m.hardwareInterrupt(), InterruptResult::Taken);
    EXPECT_EQ(t.Ip(), 0x60);
    ASSERT_EQ(journal.cells.size(), 1u);
    EXPECT_EQ(journal.cells[0].address, 0xBF);
    t.m.restore(journal);
    EXPECT_EQ(StateOf(t), before);

    // Not taken: the journal is left as the last step wrote it.
    journal.registers[AL] = 99;
    t.m.setRunning(false);
    EXPECT_EQ(t.m.hardwareInterrupt(), InterruptResult::NotTaken);
    EXPECT_EQ(journal.registers[AL], 99);
}

TEST(JournalTest, ARunWithAJournalStepsOneAtATime) {
    Cpu t;
    // INC AL; MOV [40],AL; JMP 00
    t.Poke(0x00, {0xA4, 0x00, 0xD2, 0x40, 0x00, 0xC0, 0xFB});
    MachineJournal journal;
    t.m.setJournal(&journal);
    uint64_t executed = 0;
    EXPECT_EQ(t.m.run(5, executed), StepResult::Executed);
    EXPECT_EQ(executed, 5u);
    EXPECT_EQ(t.m.reg(AL), 2);
    // The journal holds the last step, the MOV of the second round.
    EXPECT_EQ(journal.registers[IP], 2);
    ASSERT_EQ(journal.cells.size(), 1u);
    EXPECT_EQ(journal.cells[0].value, 1);
    t.m.restore(journal);
    EXPECT_EQ(t.Ram(0x40), 1);
    EXPECT_EQ(t.Ip(), 2);
}

} // namespace
