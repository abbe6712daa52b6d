// Step back through the runner: N steps forward, then N back, restore the first state exactly
// (every register, RAM cell, device model, the runner's own bookkeeping and what the display
// showed), and forward again gives the same states. Checked on the batch tool's fixtures, the
// examples and random programs that assemble; then the history's edges one by one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runner/Runner.h"

using namespace ferrule;

namespace {

// A display that shows the last status caption and the last selection, and keeps them for the
// history, as the workbench's does with its widgets.
// A display that shows the last status caption and the last selection, and after a step back
// shows them anew from the runner's values, as the workbench's does with its widgets.
struct HistoryDisplay : RunnerDisplay {
    const Runner* runner = nullptr;
    std::string caption;
    int selection = -1;
    int restores = 0;
    std::vector<DeviceId> restoredDevices;

    void showStatus(const RunnerStatus& s) override {
        const bool instruction = s.kind == StatusKind::Instruction;
        if (instruction || s.kind == StatusKind::Halted) selection = s.span ? s.span->start : -1;
        caption = instruction ? "at " + std::to_string(selection) : StatusCaption(s.text);
    }
    void selectSource(SourceSpan span) override { selection = span.start; }
    void stepTakenBack() override {
        const RunnerStatus& s = runner->status();
        selection = s.span ? s.span->start : -1;
        showStatus(s);
        ++restores;
    }
    void deviceRestored(DeviceId id) override { restoredDevices.push_back(id); }
};

// Everything a step may change, in one comparable value. The run state is left out: a step back
// always leaves the machine standing.
struct State {
    std::array<int16_t, kRegisterCount> registers{};
    std::array<int16_t, 256> values{};
    std::array<CellState, 256> states{};
    std::array<SourceSpan, 256> spans{};
    bool noError = false;
    std::string fault, devices, status, caption, display, list;
    int16_t lastShownIP = 0;
    friend bool operator==(const State&, const State&) = default;
};

std::string Devices(const DeviceBank& d) {
    std::ostringstream s;
    s << d.model<TrafficLightsModel>().written() << int(d.model<TrafficLightsModel>().lastByte())
      << d.model<TrafficLightsModel>().readout() << '|' << int(d.model<SevenSegmentModel>().leftPattern) << ' '
      << int(d.model<SevenSegmentModel>().rightPattern) << d.model<SevenSegmentModel>().drawn()
      << d.model<SevenSegmentModel>().readout() << '|' << d.model<HeaterModel>().heaterOn
      << d.model<HeaterModel>().onOffText() << d.model<HeaterModel>().readout() << d.model<HeaterModel>().temperature
      << '|' << d.model<StepperModel>().rotorState << d.model<StepperModel>().written()
      << int(d.model<StepperModel>().lastByte()) << d.model<StepperModel>().previousState() << '|'
      << d.model<MazeModel>().snakeX << ',' << d.model<MazeModel>().snakeY << d.model<MazeModel>().readout()
      << d.model<MazeModel>().readoutOnYellow() << d.model<MazeModel>().resetCount() << ':';
    for (const HeadPos& p : d.model<MazeModel>().trail()) s << p.x << ',' << p.y << ' ';
    s << '/';
    for (const HeadPos& p : d.model<MazeModel>().lastWalk()) s << p.x << ',' << p.y << ' ';
    return s.str();
}

State StateOf(const Runner& r, const HistoryDisplay& display) {
    State s;
    const Machine& m = r.machine();
    s.registers = m.registers();
    for (int a = 0; a < 256; ++a) {
        const auto i = static_cast<size_t>(a);
        s.values[i] = m.readRam(a);
        s.states[i] = m.cellState(a);
        s.spans[i] = r.cellSpan(a);
    }
    s.noError = m.noError();
    s.fault = m.faultMessage();
    s.devices = Devices(r.devices());
    s.status = r.statusText();
    s.caption = r.statusCaption();
    s.display = display.caption + "@" + std::to_string(display.selection);
    s.list = r.assembler().listText("\n");
    s.lastShownIP = r.lastShownIP();
    return s;
}

// One thing done to the machine: a step (with the key an IN 00 asks for) or a hardware interrupt
// during a run.
struct Action {
    bool interrupt = false;
    std::optional<uint8_t> key; // for an IN 00; nullopt is Esc
};

void Perform(Runner& r, const Action& a) {
    if (a.interrupt) {
        r.machine().setRunning(true);
        (void)r.timerInterrupt();
        return;
    }
    if (r.step() == StepResult::WaitsForKey) (void)r.stepWithKey(a.key);
}

std::vector<Action> RandomActions(std::mt19937& random, size_t count) {
    std::vector<Action> actions(count);
    for (Action& a : actions) {
        a.interrupt = random() % 6 == 0;
        if (random() % 8 != 0) a.key = static_cast<uint8_t>(0x20 + random() % 0x5F); // else Esc
    }
    return actions;
}

// N actions forward, N steps back, N forward again, comparing every state on the way.
void CheckForwardBackForward(const std::string& source, const std::vector<Action>& actions, const std::string& name) {
    SCOPED_TRACE(name);
    HistoryDisplay display;
    Runner r(&display);
    display.runner = &r;
    StepHistory history;
    r.setHistory(&history);
    ASSERT_TRUE(r.assemble(source, source.size())) << r.statusText();
    std::vector<State> states{StateOf(r, display)};
    std::vector<bool> kept;
    for (const Action& a : actions) {
        const size_t before = history.size();
        Perform(r, a);
        states.push_back(StateOf(r, display));
        kept.push_back(history.size() > before);
    }
    for (size_t k = actions.size(); k-- > 0;) {
        if (!kept[k]) {
            // Not kept: the action changed nothing there was to take back.
            ASSERT_EQ(states[k + 1], states[k]) << "action " << k << " changed something but was not kept";
            continue;
        }
        const StepBack back = r.stepBack();
        ASSERT_TRUE(back.undone) << k;
        EXPECT_EQ(back.interrupt, actions[k].interrupt) << k;
        if (back.keyReturned) {
            EXPECT_EQ(back.key, actions[k].key) << k; // handed back: stepping forward asks for it again
        }
        EXPECT_FALSE(r.machine().running());
        ASSERT_EQ(StateOf(r, display), states[k]) << "after taking back action " << k;
    }
    EXPECT_FALSE(r.stepBack().undone); // the start of the history
    ASSERT_EQ(StateOf(r, display), states[0]);
    for (size_t k = 0; k < actions.size(); ++k) {
        Perform(r, actions[k]);
        ASSERT_EQ(StateOf(r, display), states[k + 1]) << "action " << k << " done again";
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every fixture of the batch tool and every example that assembles.
TEST(StepHistory, FixturesAndExamplesGoBackAndForthExactly) {
    std::mt19937 random(1);
    int checked = 0;
    for (const char* folder : {FERRULE_CLI_FIXTURES, FERRULE_EXAMPLES}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".asm") continue;
            const std::string source = ReadFile(entry.path());
            Runner probe;
            if (!probe.assemble(source, source.size())) continue;
            CheckForwardBackForward(source, RandomActions(random, 600), entry.path().filename().string());
            ++checked;
        }
    }
    EXPECT_GE(checked, 20);
}

// A random program: a body of random instructions with labels and jumps among them, a hardware
// interrupt routine at 50 (vector in cell 02), a routine for INT 03 at 60 and a subroutine at 70.
std::string RandomProgram(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<const char*> list) {
        return std::string(*(list.begin() + random() % list.size()));
    };
    const auto reg = [&] { return pick({"AL", "BL", "CL", "DL"}); };
    const auto hex = [&](int from, int to) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02X",
                      from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1)));
        return std::string(buf);
    };
    const auto line = [&](bool jumps, int labels) -> std::string {
        switch (random() % 16) {
        case 0: return "MOV " + reg() + "," + hex(0, 255);
        case 1: return pick({"ADD ", "SUB ", "MUL ", "AND ", "OR ", "XOR "}) + reg() + "," + reg();
        case 2: return pick({"ADD ", "SUB ", "DIV ", "MOD "}) + reg() + "," + hex(0, 3);
        case 3: return pick({"INC ", "DEC ", "NOT ", "ROL ", "ROR ", "SHL ", "SHR "}) + reg();
        case 4: return "MOV [" + hex(0x80, 0xFF) + "]," + reg();
        case 5: return "MOV " + reg() + ",[" + hex(0x00, 0xFF) + "]";
        case 6:
            return pick({"MOV [", "MOV [BL],"}) == "MOV [" ? "MOV [" + reg() + "]," + reg()
                                                           : "MOV " + reg() + ",[" + reg() + "]";
        case 7: return "CMP " + reg() + "," + pick({"AL", "05", "[90]"});
        // Pushes mostly paired with pops, so that few programs end in a stack underflow at once.
        case 8: return random() % 4 == 0 ? "PUSH " + reg() : "PUSH " + reg() + "\n\tPOP " + reg();
        case 9: return pick({"PUSHF\n\tPOPF", "STI", "CLI", "NOP", "CLO"});
        case 10: return "OUT 0" + hex(1, 5).substr(1);
        case 11: return pick({"IN 00", "IN 03"});
        case 12: return jumps ? pick({"CALL 70", "INT 03"}) : "NOP";
        case 13:
            if (!jumps) return "INC AL";
            return pick({"JMP ", "JZ ", "JNZ ", "JS ", "JNS ", "JO ", "JNO "}) + "L" +
                   std::to_string(random() % static_cast<unsigned>(labels));
        case 14: return "MOV AL," + pick({"FF", "1F", "4F", "8A", "2F", "C4", "03", "06", "80"});
        default: return pick({"OUT 04", "OUT 05", "OUT 01", "OUT 02", "MOV [C0],AL", "STI"});
        }
    };
    const int labels = 6;
    std::string s = "\tJMP START\n\tDB 50\n\tDB 60\nSTART:\n";
    for (int i = 0; i < 22; ++i) {
        if (i % 4 == 0) s += "L" + std::to_string(i / 4) + ":\n";
        s += "\t" + line(true, labels) + "\n";
    }
    s += "\tJMP START\n\tORG 50\n";
    for (int i = 0; i < 4; ++i) s += "\t" + line(false, labels) + "\n";
    s += "\tIRET\n\tORG 60\n\t" + line(false, labels) + "\n\tIRET\n\tORG 70\n\t" + line(false, labels) +
         "\n\tRET\n\tHALT\n\tEND\n";
    return s;
}

TEST(StepHistory, RandomProgramsGoBackAndForthExactly) {
    std::mt19937 random(20240601);
    int checked = 0;
    for (int n = 0; n < 120; ++n) {
        const std::string source = RandomProgram(random);
        Runner probe;
        if (!probe.assemble(source, source.size())) {
            ADD_FAILURE() << probe.statusText() << "\n" << source;
            return;
        }
        CheckForwardBackForward(source, RandomActions(random, 400),
                                "random program " + std::to_string(n) + ":\n" + source);
        if (::testing::Test::HasFatalFailure()) return;
        ++checked;
    }
    EXPECT_GE(checked, 100);
}

// A runner with a history and a program assembled from its lines.
struct HistoryRunner {
    HistoryDisplay display;
    Runner r{&display};
    StepHistory history;
    explicit HistoryRunner(const std::string& source, size_t capacity = StepHistory::kCapacity) : history(capacity) {
        display.runner = &r;
        r.setHistory(&history);
        EXPECT_TRUE(r.assemble(source, source.size())) << r.statusText();
    }
    [[nodiscard]] int reg(int i) const { return r.machine().reg(i); }
};

TEST(StepHistory, AFullHistoryDropsItsOldestSteps) {
    HistoryRunner t("L: INC AL\r\nJMP L\r\nEND", 50);
    for (int i = 0; i < 160; ++i) (void)t.r.step(); // AL 80
    EXPECT_EQ(t.history.size(), 50u);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(t.r.stepBack().undone);
    EXPECT_EQ(t.reg(AL), 55); // the 105 steps before the last 50 stay done
    EXPECT_FALSE(t.r.stepBack().undone);
    EXPECT_EQ(t.reg(AL), 55);
}

TEST(StepHistory, EndsWithEveryNewStart) {
    const std::string source = "INC AL\r\nINC AL\r\nEND";
    HistoryRunner t(source);
    const auto stepped = [&] {
        (void)t.r.step();
        return !t.history.empty();
    };
    ASSERT_TRUE(stepped());
    t.r.resetRegisters(); // CPU Reset, Run
    EXPECT_TRUE(t.history.empty());
    ASSERT_TRUE(stepped());
    t.r.setSourceChanged(true); // an edit, a file loaded
    EXPECT_TRUE(t.history.empty());
    ASSERT_TRUE(stepped());
    t.r.setSourceChanged(false);
    EXPECT_FALSE(t.history.empty());
    EXPECT_TRUE(t.r.assemble(source, source.size()));
    EXPECT_TRUE(t.history.empty());
    ASSERT_TRUE(stepped());
    t.r.clearProgram(); // New
    EXPECT_TRUE(t.history.empty());
}

// CALL and RET, an interrupt taken in between, and a division by zero: each is taken back on its
// own, the division by itself (it executed nothing, but put out the highlights of the step before),
// the interrupt as an entry of its own.
TEST(StepHistory, BackAcrossCallInterruptAndDivisionByZero) {
    HistoryRunner t("\tJMP GO\r\n\tDB 40\r\n\tORG 10\r\nGO:\tSTI\r\n\tCALL 30\r\n\tDIV AL,BL\r\n\tHALT\r\n"
                    "\tORG 30\r\n\tINC CL\r\n\tRET\r\n\tORG 40\r\n\tINC DL\r\n\tIRET\r\n\tEND");
    Runner& r = t.r;
    (void)r.step(); // JMP 10
    (void)r.step(); // STI
    (void)r.step(); // CALL 30: return address 13 at BF
    EXPECT_EQ(t.reg(IP), 0x30);
    r.machine().setRunning(true);
    EXPECT_EQ(r.timerInterrupt(), InterruptResult::Taken); // return address 30 at BE
    EXPECT_EQ(t.reg(IP), 0x40);
    (void)r.step(); // INC DL
    (void)r.step(); // IRET
    (void)r.step(); // INC CL
    (void)r.step(); // RET
    const size_t kept = t.history.size();
    EXPECT_EQ(r.step(), StepResult::DivideByZero);
    EXPECT_EQ(t.history.size(), kept + 1); // it executed nothing, but the RET's lines are no longer lit
    EXPECT_EQ(r.highlights(), 0);
    EXPECT_EQ(r.step(), StepResult::DivideByZero);
    EXPECT_EQ(t.history.size(), kept + 1); // met again, it changes nothing
    EXPECT_TRUE(r.stepBack().undone);      // the division: IP stays, the RET's lines lit again
    EXPECT_EQ(t.reg(IP), 0x13);
    EXPECT_EQ(r.highlights(), (1 << IP) | (1 << SP));

    EXPECT_TRUE(r.stepBack().undone); // RET
    EXPECT_EQ(t.reg(IP), 0x32);
    EXPECT_EQ(r.machine().sp(), 0xBE);
    EXPECT_TRUE(r.stepBack().undone); // INC CL
    EXPECT_TRUE(r.stepBack().undone); // IRET
    EXPECT_TRUE(r.stepBack().undone); // INC DL
    EXPECT_EQ(t.reg(DL), 0);
    const StepBack interrupt = r.stepBack();
    EXPECT_TRUE(interrupt.interrupt);
    EXPECT_EQ(t.reg(IP), 0x30);
    EXPECT_EQ(r.machine().sp(), 0xBE);
    EXPECT_EQ(r.machine().cellState(0xBE), CellState::Assembled); // the stack cell before the push
    EXPECT_FALSE(r.machine().running());
    EXPECT_TRUE(r.stepBack().undone); // CALL
    EXPECT_EQ(t.reg(IP), 0x11);
    EXPECT_EQ(r.machine().sp(), 0xBF);
    EXPECT_EQ(r.machine().readRam(0xBF), 0);
}

// An error stop is taken back with what it reported: noError, the list file's two lines and the
// status line; stepping again meets the same fault.
TEST(StepHistory, AnErrorStopIsTakenBackWithItsReport) {
    HistoryRunner t("\tINC AL\r\n\tPOP BL\r\n\tEND");
    Runner& r = t.r;
    (void)r.step();
    const size_t lines = r.assembler().listFile().size();
    const std::string status = r.statusText();
    const std::string shown = t.display.caption;
    EXPECT_EQ(r.step(), StepResult::Error);
    EXPECT_FALSE(r.machine().noError());
    EXPECT_EQ(r.statusText(), "Stack underflow.");
    EXPECT_EQ(r.assembler().listFile().size(), lines + 2);
    ASSERT_TRUE(r.stepBack().undone);
    EXPECT_TRUE(r.machine().noError());
    EXPECT_EQ(r.assembler().listFile().size(), lines);
    EXPECT_EQ(r.statusText(), status);
    EXPECT_EQ(t.display.caption, shown);
    EXPECT_EQ(r.step(), StepResult::Error);
    EXPECT_EQ(r.assembler().listFile().size(), lines + 2);
}

TEST(StepHistory, AKeyReadIsHandedBackAndAskedForAgain) {
    HistoryRunner t("\tIN 00\r\n\tHALT\r\n\tEND");
    Runner& r = t.r;
    EXPECT_EQ(r.step(), StepResult::WaitsForKey);
    EXPECT_TRUE(t.history.empty()); // waiting executed nothing
    (void)r.stepWithKey(uint8_t{'A'});
    EXPECT_EQ(t.reg(AL), 'A');
    const StepBack back = r.stepBack();
    EXPECT_TRUE(back.keyReturned);
    EXPECT_EQ(back.key, std::optional<uint8_t>('A'));
    EXPECT_EQ(t.reg(AL), 0);
    EXPECT_EQ(r.step(), StepResult::WaitsForKey);
}

TEST(StepHistory, StretchesAndDevicesThroughTheHistory) {
    // A stretch with a history runs step by step, each kept; the device windows are told which
    // model a step back put back.
    HistoryRunner t("L: INC AL\r\n\tOUT 01\r\n\tJMP L\r\n\tEND");
    uint64_t executed = 0;
    EXPECT_EQ(t.r.run(30, executed), StepResult::Executed);
    EXPECT_EQ(t.history.size(), 30u);
    EXPECT_EQ(t.r.devices().model<TrafficLightsModel>().lastByte(), 10);
    for (int i = 0; i < 3; ++i) (void)t.r.stepBack(); // JMP, OUT, INC
    EXPECT_EQ(t.r.devices().model<TrafficLightsModel>().lastByte(), 9);
    EXPECT_EQ(t.display.restoredDevices, std::vector<DeviceId>{DeviceId::TrafficLights});
    // Without a history nothing is kept and nothing is taken back.
    Runner plain;
    const std::string source = "INC AL\r\nEND";
    ASSERT_TRUE(plain.assemble(source, source.size()));
    (void)plain.step();
    EXPECT_FALSE(plain.stepBack().undone);
    EXPECT_EQ(plain.machine().reg(AL), 1);
}

} // namespace
