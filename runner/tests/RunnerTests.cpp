// The one step and what it tells the displays: stops, the division box, CLO, the screen memory, the
// register reports, the current instruction and the hardware interrupt; runs in stretches; the
// status line's caption.

#include "runner/tests/RunnerFixture.h"

using namespace ferrule;
using namespace ferrule::testing;

namespace {

constexpr int16_t S(int b) { return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(b))); }
constexpr int Z = kFlagZ, I = kFlagI, Sf = kFlagS;

TEST(Runner, StartsWithTheSourceChangedAndNoProgram) {
    Runner r;
    EXPECT_TRUE(r.sourceChanged());
    EXPECT_FALSE(r.hasProgram());
    EXPECT_FALSE(r.machine().noError());
    EXPECT_EQ(r.step(), StepResult::Error); // nothing to run
    EXPECT_EQ(RegisterLine(SP, r.machine().reg(SP)), "SP 10111111 BF -065");
}

TEST(StatusLine, ShortensPast76CharactersAndLeadsWithABlank) {
    const std::string s76(76, 'x');
    EXPECT_EQ(StatusCaption(s76), " " + s76);
    std::string s77;
    for (int i = 0; i < 77; ++i) s77 += static_cast<char>('A' + i % 26);
    const std::string shown = StatusCaption(s77);
    EXPECT_EQ(shown, " " + s77.substr(0, 37) + " ... " + s77.substr(77 - 34));
    EXPECT_EQ(shown.size(), 77u);
    EXPECT_EQ(StatusCaption(""), " ");
    // The status text itself is kept cut to 255 characters.
    Runner r;
    r.showStatus(StatusKind::Error, std::string(300, 'y'));
    EXPECT_EQ(r.statusText(), std::string(255, 'y'));
}

TEST(Halt, StopsTheRunEveryTimeItIsStepped) {
    RunnerUnderTest t;
    t.Poke(0x05, {0x00});
    t.SetRegs(3, 5, 0);
    t.m.setRunning(true);
    for (int step = 0; step < 2; ++step) EXPECT_EQ(t.Step(), StepResult::Halted);
    EXPECT_EQ(t.display.count("stopped"), 2); // each is a stop: the editor goes back to editing
    EXPECT_EQ(t.display.writeReports, 0);     // no register line highlighted
}

TEST(DivideByZero, ShowsTheBoxAfterTheStopAndChangesNothing) {
    RunnerUnderTest t;
    t.Poke(0x10, {0xB3, 0x00, 0x00});
    t.SetRegs(5, 0x10, Z);
    t.m.setRunning(true);
    EXPECT_EQ(t.Step(), StepResult::DivideByZero);
    EXPECT_FALSE(t.m.running());
    EXPECT_TRUE(t.m.noError());
    EXPECT_TRUE(t.r.assembler().listFile().empty());
    EXPECT_EQ(t.display.writeReports, 0);
    EXPECT_EQ(t.display.events, (std::vector<std::string>{"stopped", "divide"}));
    t.Step(); // the same instruction again
    EXPECT_EQ(t.display.count("divide"), 2);
    EXPECT_EQ(t.m.reg(AL), 5);
}

TEST(Clo, ClosesTheDeviceWindows) {
    RunnerUnderTest t;
    t.Poke(0x07, {0xFE});
    t.SetRegs(0, 7, 0);
    t.Step();
    EXPECT_EQ(t.display.events, std::vector<std::string>{"close"});
}

TEST(Move, StoreIntoScreenMemoryAsksTheDisplayForTheVdu) {
    RunnerUnderTest t;
    t.Poke(0x00, {0xD2, 0xC0, 0x00, 0xD2, 0xBF, 0x00});
    t.SetRegs(0x41, 0, 0);
    t.Step();
    EXPECT_EQ(t.display.events, std::vector<std::string>{RecordingDisplay::ShowEvent(DeviceId::Vdu)});
    t.Step(); // BF is ordinary RAM
    EXPECT_EQ(t.display.events.size(), 1u);
}

TEST(Registers, EachStepReportsTheRegistersItWroteOnce) {
    RunnerUnderTest t;
    t.Poke(0x00, {0xA4, 0x01, 0xD2, 0x40, 0x01}); // INC BL; MOV [40],BL
    t.SetRegs(0, 0, 0);
    t.Step();
    EXPECT_EQ(t.display.writeReports, 1);
    EXPECT_EQ(t.display.written, (1u << BL) | (1u << SR) | (1u << IP));
    t.display.clear();
    t.Step();
    EXPECT_EQ(t.display.written, 1u << IP); // a store writes no register but IP
    t.display.clear();
    t.r.resetRegisters();
    EXPECT_EQ(t.display.written, 0x7F); // the reset rewrites every line
}

// The status line after a step names the next instruction; the text is left to the display.
TEST(CurrentInstruction, SelectsTheNextInstructionAndNamesItOrTheHalt) {
    RecordingDisplay d;
    Runner r(&d);
    AssembleSource(r, "MOV AL,5\r\nHALT\r\nEND");
    d.clear();
    r.step();
    ASSERT_EQ(d.instructions.size(), 1u);
    EXPECT_EQ(d.instructions[0].first, (SourceSpan{10, 4}));
    EXPECT_EQ(d.instructions[0].second, StatusKind::Instruction);
    EXPECT_EQ(r.sourceTextOf(d.instructions[0].first), "HALT");
    EXPECT_EQ(r.statusText(), "HALT");
    r.step(); // HALT: IP stays on the 00 it showed last time
    ASSERT_EQ(d.instructions.size(), 2u);
    EXPECT_EQ(d.instructions[1].second, StatusKind::Halted);
    EXPECT_EQ(r.statusText(), "END  Program has halted.");
    EXPECT_EQ(r.lastShownIP(), 3);
}

TEST(CurrentInstruction, SkipsCellsWithoutSourceText) {
    RunnerUnderTest t;
    t.Poke(0x00, {0xFF, 0xFF});
    t.Span(0x00, 0, 3);
    t.SetRegs(0, 0, 0);
    t.Step(); // the NOP at 01 has no text of its own: the selection stays
    EXPECT_TRUE(t.display.instructions.empty());
    EXPECT_EQ(t.r.lastShownIP(), 0);
}

struct HwRunner : RunnerUnderTest {
    HwRunner() {
        Poke(0x02, {0x60});       // the hardware interrupt's vector
        Poke(0x60, {0xFD, 0xCD}); // handler: CLI; IRET
        Span(0x60, 40, 3);
        SetRegs(0, 0x20, I);
        m.setRunning(true);
    }
};

TEST(HardwareInterrupt, NotTakenShowsNothing) {
    for (bool running : {false, true}) {
        HwRunner t;
        t.m.setRunning(running);
        if (running) t.m.loadRegister(SR, 0);
        EXPECT_EQ(t.r.timerInterrupt(), InterruptResult::NotTaken);
        EXPECT_EQ(t.display.writeReports, 0);
        EXPECT_TRUE(t.display.selections.empty());
    }
}

TEST(HardwareInterrupt, TakenMovesTheSelectionToTheHandler) {
    HwRunner t;
    EXPECT_EQ(t.r.timerInterrupt(), InterruptResult::Taken);
    ASSERT_FALSE(t.display.selections.empty());
    EXPECT_EQ(t.display.selections.back(), std::make_pair(40, 3));
    EXPECT_EQ(t.display.written & ((1u << IP) | (1u << SP)), (1u << IP) | (1u << SP));
    EXPECT_EQ(t.display.count("stopped"), 0);
}

TEST(Run, AStretchEndsWhereTheSameStepsOneByOneEnd) {
    // MOV CL,05; loop: DEC CL; JNZ loop; IN 00; HALT
    const std::vector<int> program = {0xD0, 0x02, 0x05, 0xA5, 0x02, 0xC2, 0xFE, 0xF0, 0x00, 0x00};
    RunnerUnderTest oneByOne, stretch;
    for (RunnerUnderTest* t : {&oneByOne, &stretch}) {
        t->Poke(0, program);
        t->SetRegs(0, 0, 0);
        t->m.setRunning(true);
    }
    int single = 0;
    while (oneByOne.Step() == StepResult::Executed) ++single;
    uint64_t executed = 0;
    EXPECT_EQ(stretch.r.run(1000, executed), StepResult::WaitsForKey);
    EXPECT_EQ(executed, static_cast<uint64_t>(single)); // the IN 00 did not count
    EXPECT_EQ(stretch.m.registers(), oneByOne.m.registers());
    EXPECT_EQ(stretch.r.stepWithKey('x'), StepResult::Executed);
    EXPECT_EQ(stretch.r.run(1000, executed), StepResult::Halted);
    EXPECT_EQ(executed, 1u);
    EXPECT_EQ(stretch.m.reg(AL), 'x');
    EXPECT_EQ(stretch.display.count("stopped"), 1);
    // A stretch stops at its count.
    RunnerUnderTest limited;
    limited.Poke(0, {0xC0, 0x00}); // JMP to itself
    limited.SetRegs(0, 0, 0);
    EXPECT_EQ(limited.r.run(7, executed), StepResult::Executed);
    EXPECT_EQ(executed, 7u);
}

TEST(Run, WithoutADisplayAStretchEndsAsTheStepsDo) {
    Runner quiet; // no display: the batch tool's and the lab checks' runner
    AssembleSource(quiet, "MOV AL,7F\r\nINC AL\r\nDIV AL,00\r\nEND");
    uint64_t executed = 0;
    EXPECT_EQ(quiet.run(100, executed), StepResult::DivideByZero);
    EXPECT_EQ(executed, 3u);
    EXPECT_EQ(quiet.machine().reg(AL), -128);
    EXPECT_EQ(quiet.machine().reg(SR), kFlagO | Sf);
}

} // namespace

namespace {

// Without any display, what each step did is read from the runner: the status line as a value,
// the highlighted registers and what changed since last asked.
TEST(RunnerValues, AStepWithoutADisplayIsReadAsValues) {
    Runner r;
    AssembleSource(r, "MOV AL,41\r\nMOV [C0],AL\r\nOUT 01\r\nHALT\r\nEND");
    EXPECT_EQ(r.status().kind, StatusKind::Stage);
    (void)r.takeChanges();

    ASSERT_EQ(r.step(), StepResult::Executed); // MOV AL,41
    EXPECT_EQ(r.status().kind, StatusKind::Instruction);
    EXPECT_EQ(r.statusText(), "MOV [C0],AL");
    ASSERT_TRUE(r.status().span);
    EXPECT_EQ(*r.status().span, r.cellSpan(r.machine().ip()));
    EXPECT_EQ(r.highlights(), 0); // kept up to date only with a display or a history
    RunnerChanges changes = r.takeChanges();
    EXPECT_EQ(changes.registers, (1 << AL) | (1 << IP));
    EXPECT_TRUE(changes.cells.none());
    EXPECT_TRUE(changes.status);
    EXPECT_EQ(r.takeChanges(), RunnerChanges{}); // asked again: nothing new

    ASSERT_EQ(r.step(), StepResult::Executed); // MOV [C0],AL
    ASSERT_EQ(r.step(), StepResult::Executed); // OUT 01
    changes = r.takeChanges();
    EXPECT_EQ(changes.registers, 1 << IP);
    EXPECT_EQ(changes.cells.count(), 1u);
    EXPECT_TRUE(changes.cells.test(0xC0));
    EXPECT_EQ(changes.devices.count(), 1u);
    EXPECT_TRUE(changes.devices.test(static_cast<size_t>(DeviceId::TrafficLights)));
    EXPECT_EQ(r.statusText(), "HALT");

    ASSERT_EQ(r.step(), StepResult::Halted);
    EXPECT_EQ(r.status().kind, StatusKind::Halted);
    EXPECT_EQ(r.statusText(), "END  Program has halted.");
}

// An error stop: the message stays on the status line, its span moves to the instruction at IP.
TEST(RunnerValues, AnErrorStopKeepsItsMessageAndPointsAtTheInstruction) {
    Runner r;
    AssembleSource(r, "POP AL\r\nEND");
    ASSERT_EQ(r.step(), StepResult::Error);
    EXPECT_EQ(r.status().kind, StatusKind::Error);
    EXPECT_EQ(r.statusText(), "Stack underflow.");
    EXPECT_EQ(r.machine().ip(), 2); // past the POP, on the END
    ASSERT_TRUE(r.status().span);
    EXPECT_EQ(*r.status().span, (SourceSpan{8, 3}));
    EXPECT_EQ(r.statusCaption(), " Stack underflow.");
}

// With a display the highlights follow each step: the registers it wrote, and none after a step
// that wrote nothing (a division by zero).
TEST(RunnerValues, HighlightsAreTheRegistersOfTheLastStep) {
    RecordingDisplay d;
    Runner r(&d);
    AssembleSource(r, "MOV BL,0\r\nDIV AL,BL\r\nEND");
    (void)r.step();
    EXPECT_EQ(r.highlights(), (1 << BL) | (1 << IP));
    EXPECT_EQ(r.step(), StepResult::DivideByZero);
    EXPECT_EQ(r.highlights(), 0);
    r.setRegister(CL, 7, false); // set by hand: it stands out too
    EXPECT_EQ(r.highlights(), 1 << CL);
}

} // namespace
