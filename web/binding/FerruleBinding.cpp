// The one binding between the plain C++ layers and the web page (embind). A WebSession is the
// student's machine as the workbench drives it: the runner with its step history, the breakpoints
// by cell, the runs that stop at them, the keyboard wait of IN 00, and what the machine display
// shows (register lines, highlights, status line, selection, list file, RAM, devices). The page
// only draws these values and sends the user's commands; every text it shows comes from here.

#include <emscripten/bind.h>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assembler/Assembler.h"
#include "devices/DeviceModels.h"
#include "devices/heater/HeaterDescription.h"
#include "devices/heater/HeaterGeometry.h"
#include "devices/maze/MazeDescription.h"
#include "devices/maze/MazeGeometry.h"
#include "devices/seven_segment/SevenSegmentDescription.h"
#include "devices/seven_segment/SevenSegmentGeometry.h"
#include "devices/stepper/StepperDescription.h"
#include "devices/stepper/StepperGeometry.h"
#include "devices/traffic_lights/TrafficLightsDescription.h"
#include "devices/traffic_lights/TrafficLightsGeometry.h"
#include "help/HelpFile.h"
#include "labs/LabCheck.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"
#include "labs/SourceFile.h"
#include "machine/RegisterText.h"
#include "runner/Runner.h"
#include "runner/StepHistory.h"

using namespace emscripten;

namespace ferrule::web {

namespace {

constexpr size_t kReadBlock = 32768;        // the block the Assemble command reads of the saved source
constexpr size_t kMaxSourceBytes = 1 << 20; // larger files are refused by the editor
constexpr int kStatusTicks = 10;            // a message is cleared 9 to 10 seconds after it was shown

// The editor's text (line feeds only, one character per byte) as Save writes it: CR LF breaks.
std::string SavedBytes(const std::string& editorText) {
    std::string bytes;
    bytes.reserve(editorText.size() + static_cast<size_t>(std::count(editorText.begin(), editorText.end(), '\n')));
    for (const char c : editorText) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// A file's bytes as the editor holds them: CR LF and a lone CR become one line feed.
std::string EditorTextOf(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            text += '\n';
        } else {
            text += bytes[i];
        }
    }
    return text;
}

// Maps positions of the saved file (CR LF counted as two) to the editor's (one line feed).
class Positions {
public:
    void build(const std::string& editorText) {
        lineFeeds_.clear();
        int breaks = 0;
        for (size_t i = 0; i < editorText.size(); ++i)
            if (editorText[i] == '\n') lineFeeds_.push_back(static_cast<int>(i) + 1 + breaks++);
        starts_.assign(1, 0);
        for (size_t i = 0; i < editorText.size(); ++i)
            if (editorText[i] == '\n') starts_.push_back(static_cast<int>(i) + 1);
        length_ = static_cast<int>(editorText.size());
    }
    [[nodiscard]] int toEditor(int filePosition) const {
        const auto before = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), filePosition) - lineFeeds_.begin();
        return std::clamp(filePosition - static_cast<int>(before), 0, length_);
    }
    [[nodiscard]] int lineOf(int editorPosition) const {
        return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), editorPosition) - starts_.begin()) - 1;
    }

private:
    std::vector<int> lineFeeds_, starts_;
    int length_ = 0;
};

// The status line's background and text colours for each kind of status, as the desktop's.
std::pair<const char*, const char*> ColoursOf(StatusKind kind) {
    switch (kind) {
    case StatusKind::Stage: return {"green", "yellow"};
    case StatusKind::Error: return {"red", "yellow"};
    case StatusKind::Halted: return {"yellow", "red"};
    case StatusKind::Plain:
    case StatusKind::Instruction:
    case StatusKind::Breakpoint: break;
    }
    return {"buttonface", "black"};
}

// The statuses that select their span along with their text.
bool SelectsItsSpan(const RunnerStatus& s) {
    return s.span && (s.kind == StatusKind::Instruction || s.kind == StatusKind::Halted);
}

val RgbValue(Rgb c) {
    val v = val::array();
    v.call<void>("push", c.r, c.g, c.b);
    return v;
}

} // namespace

// What the runner pushes to a display beyond its values, kept for the page to take: the selection,
// the boxes, the windows to show, the beeps; and the status line's clock.
class WebDisplay : public RunnerDisplay {
public:
    uint8_t highlights = 0; // the register lines shown highlighted: those the last step wrote
    int statusTicks = 0;
    std::optional<SourceSpan> selection;
    std::vector<std::string> messages; // modal boxes to show, oldest first
    std::vector<int> shownDevices;     // device windows to show, oldest first
    bool devicesClosed = false;
    int beeps = 0;
    bool listChangedFlag = true;
    bool* editorLocked = nullptr; // the session's: a run that ends through a stop unlocks the editor
    const Runner* runner = nullptr;
    std::string fileName = "untitled.asm";

    void registersWritten(uint8_t mask) override { highlights = static_cast<uint8_t>(highlights | mask); }
    void showStatus(const RunnerStatus& status) override {
        statusTicks = kStatusTicks;
        if (SelectsItsSpan(status)) selection = status.span;
    }
    void selectSource(SourceSpan span) override { selection = span; }
    void runStopped() override {
        if (editorLocked) *editorLocked = false;
    }
    void showDevice(DeviceId id) override { shownDevices.push_back(static_cast<int>(id)); }
    void closeDevices() override { devicesClosed = true; }
    void divideByZero() override { messages.emplace_back("Divide by zero error."); }
    void beep() override { ++beeps; }
    void blockReadError() override { messages.push_back(BlockReadMessage(fileName)); }
    void listChanged() override { listChangedFlag = true; }
    void stepTakenBack() override {
        if (runner == nullptr) return;
        const RunnerStatus& status = runner->status();
        if (status.span) selection = status.span;
        statusTicks = kStatusTicks;
        highlights = runner->highlights();
    }
};

class WebSession {
public:
    WebSession() : runner_(&display_) {
        display_.runner = &runner_;
        display_.editorLocked = &locked_;
        runner_.setHistory(&history_);
        runner_.resetRegisters();
        display_.highlights = 0;
        cellLine_.fill(-1);
    }

    // ---- The source ------------------------------------------------------------------------
    void setFileName(const std::string& name) { display_.fileName = name; }
    // The editor's text changed: the program assembled before no longer belongs to it.
    void sourceEdited(const std::string& text) {
        text_ = text;
        runner_.setSourceChanged(true);
    }
    [[nodiscard]] bool sourceChanged() const { return runner_.sourceChanged(); }
    [[nodiscard]] bool editorLocked() const { return locked_; }
    void edit() { runner_.stopRun(); }

    bool assemble(const std::string& text) {
        text_ = text;
        runner_.stopRun();
        const std::string saved = SavedBytes(text);
        const bool assembled = runner_.assemble(saved.substr(0, kReadBlock), saved.size());
        mapProgramToLines(assembled);
        locked_ = false;
        return assembled;
    }

    // ---- Running -----------------------------------------------------------------------------
    void step() {
        if (waitingForKey_) return;
        if (runner_.sourceChanged()) assemble(text_);
        if (!runner_.hasProgram()) return;
        locked_ = true;
        display_.highlights = 0;
        if (!runner_.machine().noError()) return;
        if (runner_.step() != StepResult::WaitsForKey) return;
        // IN 00: the machine stands still while the keyboard waits (the clock and the interrupt do
        // nothing); a key gives the run back, Esc ends it.
        wasRunning_ = runner_.machine().running();
        runner_.machine().setRunning(false);
        waitingForKey_ = true;
    }
    [[nodiscard]] bool waitingForKey() const { return waitingForKey_; }
    // The key for the waiting IN 00: a byte, or -1 for Esc.
    void giveKey(int key) {
        if (!waitingForKey_) return;
        waitingForKey_ = false;
        const std::optional<uint8_t> k = key < 0 ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(key));
        runner_.machine().setRunning(k.has_value() && wasRunning_);
        runner_.stepWithKey(k);
    }
    void run() {
        if (waitingForKey_) return;
        runner_.resetRegisters();
        locked_ = true;
        if (runner_.sourceChanged()) assemble(text_);
        startRunFrom(std::nullopt);
    }
    void continueRun() {
        if (waitingForKey_) return;
        locked_ = true;
        if (runner_.sourceChanged()) assemble(text_);
        startRunFrom(std::nullopt);
    }
    // Runs until IP reaches the first instruction of the line, or of the next line with code.
    void runToLine(int line) {
        if (waitingForKey_) return;
        locked_ = true;
        if (runner_.sourceChanged()) assemble(text_);
        if (!runner_.hasProgram() || !runner_.machine().noError()) return;
        const auto at = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), std::make_pair(line, -1));
        if (at == lineStarts_.end()) {
            display_.beep(); // no code at or below the caret: nothing to run to
            return;
        }
        startRunFrom(at->second);
    }
    void stop() {
        if (waitingForKey_) giveKey(-1);
        runner_.stopRun();
    }
    void cpuReset() {
        if (waitingForKey_) return;
        runner_.stopRun();
        runner_.resetRegisters();
        runner_.showCurrentInstruction();
    }
    void stepBack() {
        bool endsARun = runner_.machine().running();
        if (waitingForKey_) {
            // No key, and the IN does not execute; a run ends, and the step before is taken back.
            waitingForKey_ = false;
            endsARun = wasRunning_;
        }
        if (endsARun || runner_.machine().running()) runner_.stopRun(); // a run stops, then steps back once
        const StepBack back = runner_.stepBack();
        if (!back.undone) {
            display_.beep();
            runner_.showStatus(StatusKind::Plain, "No earlier step.");
            return;
        }
        // As after a Step the editor stays locked, unless the step back ended a run: then it stays
        // writable, as after Stop.
        if (!endsARun) locked_ = true;
    }
    [[nodiscard]] bool running() const { return runner_.machine().running(); }
    // A tick of the CPU clock owing count steps; stops before a breakpoint or the run's target.
    int tick(int count) {
        int steps = 0;
        for (; steps < count && runner_.machine().running() && !waitingForKey_; ++steps) {
            if (stopsBeforeNextInstruction()) break;
            step();
        }
        return steps;
    }
    void timerInterrupt() {
        if (!waitingForKey_) runner_.timerInterrupt();
    }
    // One second of the status line's clock: a message goes 9 to 10 seconds after it was shown.
    void statusClearTick() {
        if (display_.statusTicks <= 0) return;
        if (--display_.statusTicks == 0) runner_.showStatus(StatusKind::Plain, "");
    }

    // ---- Breakpoints ---------------------------------------------------------------------------
    void setBreakpointLines(const std::vector<int>& lines) {
        marks_ = std::set<int>(lines.begin(), lines.end());
        updateBreakTable();
    }
    [[nodiscard]] std::vector<int> breakpointLines() const { return {marks_.begin(), marks_.end()}; }

    // ---- What the display shows ----------------------------------------------------------------
    [[nodiscard]] std::vector<std::string> registerLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < kRegisterCount; ++i) lines.push_back(RegisterLine(i, runner_.machine().reg(i)));
        return lines;
    }
    [[nodiscard]] int highlights() const { return display_.highlights; }
    // The status line: its caption (leading blank, shortened to 76 characters), its colours by its
    // kind, and the kind's name.
    [[nodiscard]] val status() const {
        static const char* const kKinds[] = {"plain", "stage", "error", "halted", "instruction", "breakpoint"};
        const RunnerStatus& status = runner_.status();
        const auto [back, fore] = ColoursOf(status.kind);
        val v = val::object();
        v.set("caption", StatusCaption(status.text));
        v.set("back", std::string(back));
        v.set("fore", std::string(fore));
        v.set("kind", std::string(kKinds[static_cast<size_t>(status.kind)]));
        return v;
    }
    // The selection in the editor's positions, or null.
    [[nodiscard]] val selection() {
        if (!display_.selection) return val::null();
        positions_.build(text_);
        const int from = positions_.toEditor(display_.selection->start);
        const int to =
            std::max(from, positions_.toEditor(display_.selection->start + std::max(display_.selection->length, 0)));
        val v = val::object();
        v.set("from", from);
        v.set("to", to);
        return v;
    }
    [[nodiscard]] std::string listFile() const {
        std::string text;
        for (const std::string& line : runner_.assembler().listFile()) text += line + "\n";
        return text;
    }
    // Each cell: [hex, text, state] (state 0 empty, 1 assembled, 2 unresolved, 3 written).
    [[nodiscard]] val ram() const {
        val cells = val::array();
        const Machine& m = runner_.machine();
        for (int a = 0; a < 256; ++a) {
            val c = val::array();
            c.call<void>("push", m.cellHex(a), runner_.cellText(a), static_cast<int>(m.cellState(a)));
            cells.call<void>("push", c);
        }
        return cells;
    }
    // The cells that differ from what this call handed out last (every cell the first time), flat:
    // address, hex, text, state, address, ... A step changes a few cells of the 256, so the page
    // rewrites only those.
    [[nodiscard]] val ramChanges() {
        val cells = val::array();
        const Machine& m = runner_.machine();
        for (int a = 0; a < 256; ++a) {
            SentCell now{true, m.cellHex(a), runner_.cellText(a), static_cast<int>(m.cellState(a))};
            SentCell& last = sentCells_[static_cast<size_t>(a)];
            if (last.known && last.hex == now.hex && last.text == now.text && last.state == now.state) continue;
            cells.call<void>("push", a, now.hex, now.text, now.state);
            last = std::move(now);
        }
        return cells;
    }
    [[nodiscard]] int ip() const { return runner_.machine().ip(); }
    [[nodiscard]] int sp() const { return runner_.machine().sp(); }
    // What happened since the page last asked: boxes to show, windows to open, beeps.
    [[nodiscard]] val takeEvents() {
        val v = val::object();
        val messages = val::array();
        for (const std::string& m : display_.messages) messages.call<void>("push", m);
        val shown = val::array();
        for (int d : display_.shownDevices) shown.call<void>("push", d);
        v.set("messages", messages);
        v.set("showDevices", shown);
        v.set("closeDevices", display_.devicesClosed);
        v.set("beeps", display_.beeps);
        v.set("listChanged", display_.listChangedFlag);
        display_.messages.clear();
        display_.shownDevices.clear();
        display_.devicesClosed = false;
        display_.beeps = 0;
        display_.listChangedFlag = false;
        return v;
    }
    [[nodiscard]] val devices() const;
    // The heater's picture was clicked at height y: the temperature follows.
    void heaterClick(int y) { runner_.devices().model<HeaterModel>().setFromClick(y); }
    void heaterTick() { runner_.devices().model<HeaterModel>().tick(); }

private:
    void mapProgramToLines(bool assembled) {
        cellLine_.fill(-1);
        lineStarts_.clear();
        if (assembled) {
            positions_.build(text_);
            const auto lineOf = [&](int savedPosition) {
                return positions_.lineOf(positions_.toEditor(savedPosition));
            };
            for (int a = 0; a < 256; ++a) {
                const SourceSpan span = runner_.cellSpan(a);
                if (span.length > 0) cellLine_[static_cast<size_t>(a)] = lineOf(span.start);
            }
            for (const InstructionStart& start : runner_.assembler().instructionStarts()) {
                const int line = lineOf(start.span.start);
                if (lineStarts_.empty() || lineStarts_.back().first < line)
                    lineStarts_.emplace_back(line, start.address);
            }
            // The marks on lines without code move to the next line with code.
            std::set<int> moved;
            for (const int m : marks_) {
                const auto next = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), std::make_pair(m, -1));
                if (next != lineStarts_.end()) moved.insert(next->first);
            }
            marks_ = std::move(moved);
        }
        updateBreakTable();
    }
    void updateBreakTable() {
        for (size_t a = 0; a < breakAt_.size(); ++a) breakAt_[a] = cellLine_[a] >= 0 && marks_.count(cellLine_[a]) > 0;
    }
    [[nodiscard]] bool breaksAt(int address) const {
        // A cell the program stored into since has no source text: nothing stops there.
        return breakAt_[static_cast<size_t>(address & 0xFF)] && runner_.cellSpan(address).length > 0;
    }
    void startRunFrom(std::optional<int> target) {
        if (!runner_.hasProgram() || !runner_.machine().noError()) return;
        runStartIP_ = runner_.machine().ip();
        runTarget_ = target;
        locked_ = true;
        runner_.machine().setRunning(true); // the first instruction executes at the next tick
    }
    bool stopsBeforeNextInstruction() {
        const int at = runner_.machine().ip();
        // The instruction the run starts from runs, breakpoint or not: Continue moves on.
        const bool startsHere = runStartIP_ && *runStartIP_ == at;
        runStartIP_.reset();
        if (startsHere) return false;
        // Both stops end the run as Stop does: the editor is writable again.
        if (runTarget_ && *runTarget_ == at) {
            runTarget_.reset();
            runner_.stopRun();
            return true;
        }
        if (!breaksAt(at)) return false;
        runTarget_.reset();
        runner_.stopRun();
        const int line = cellLine_[static_cast<size_t>(at)] + 1;
        runner_.showStatus(StatusKind::Breakpoint, "Breakpoint at line " + std::to_string(line) + ".");
        return true;
    }

    WebDisplay display_;
    Runner runner_;
    StepHistory history_;
    std::string text_;
    Positions positions_;
    bool locked_ = false;
    bool waitingForKey_ = false;
    bool wasRunning_ = false;
    std::set<int> marks_;
    std::array<int, 256> cellLine_{};
    std::array<bool, 256> breakAt_{};
    std::vector<std::pair<int, int>> lineStarts_; // (line, address of its first instruction)
    std::optional<int> runStartIP_, runTarget_;
    struct SentCell {
        bool known = false;
        std::string hex, text;
        int state = 0;
    };
    std::array<SentCell, 256> sentCells_{};
};

val WebSession::devices() const {
    const DeviceBank& d = runner_.devices();
    val v = val::object();
    val lights = val::object();
    val lamps = val::array();
    for (int i = 0; i < 6; ++i) {
        val lamp = val::object();
        lamp.set("colour", RgbValue(d.model<TrafficLightsModel>().lampColour(i)));
        lamp.set("lit", d.model<TrafficLightsModel>().lampLit(i));
        lamps.call<void>("push", lamp);
    }
    lights.set("lamps", lamps);
    lights.set("written", d.model<TrafficLightsModel>().written());
    lights.set("readout", d.model<TrafficLightsModel>().readout());
    lights.set("description", describe(d.model<TrafficLightsModel>()));
    v.set("trafficLights", lights);

    val seg = val::object();
    val displays = val::array();
    for (int display = 0; display < 2; ++display) {
        // Segment k of the geometry's list is bit 7 - k of the display's pattern.
        const uint8_t pattern =
            display == 0 ? d.model<SevenSegmentModel>().leftPattern : d.model<SevenSegmentModel>().rightPattern;
        std::vector<int> lit;
        for (int bit = 7; bit >= 1; --bit) lit.push_back((pattern >> bit) & 1);
        displays.call<void>("push", val::array(lit));
    }
    seg.set("displays", displays);
    seg.set("drawn", d.model<SevenSegmentModel>().drawn());
    seg.set("readout", d.model<SevenSegmentModel>().readout());
    seg.set("description", describe(d.model<SevenSegmentModel>()));
    v.set("sevenSegment", seg);

    val heater = val::object();
    heater.set("on", d.model<HeaterModel>().heaterOn);
    heater.set("thermostatOn", d.model<HeaterModel>().thermostatOn());
    heater.set("mercuryTop", d.model<HeaterModel>().mercuryTopY());
    heater.set("readout", d.model<HeaterModel>().readout());
    heater.set("onOff", d.model<HeaterModel>().onOffText());
    heater.set("temperature", d.model<HeaterModel>().temperatureText());
    heater.set("drawn", d.model<HeaterModel>().thermometerDrawn());
    heater.set("description", describe(d.model<HeaterModel>()));
    v.set("heater", heater);

    val maze = val::object();
    // The places of the trail as x, y pairs, each place once (its latest drawing), as the window draws it.
    std::vector<int> trail;
    const std::vector<HeadPos>& walk = d.model<MazeModel>().trail();
    for (size_t i = 0; i < walk.size(); ++i)
        if (d.model<MazeModel>().isLatestDrawing(i)) {
            trail.push_back(walk[i].x);
            trail.push_back(walk[i].y);
        }
    maze.set("trail", val::array(trail));
    maze.set("head", val::array(std::vector<int>{d.model<MazeModel>().snakeX, d.model<MazeModel>().snakeY}));
    maze.set("readout", d.model<MazeModel>().readout());
    maze.set("readoutOnYellow", d.model<MazeModel>().readoutOnYellow());
    maze.set("description", describe(d.model<MazeModel>()));
    v.set("maze", maze);

    val stepper = val::object();
    stepper.set("state", d.model<StepperModel>().rotorState);
    stepper.set("turns", StepperModel::OffsetTurns(d.model<StepperModel>().rotorState));
    stepper.set("written", d.model<StepperModel>().written());
    stepper.set("lastByte", static_cast<int>(d.model<StepperModel>().lastByte()));
    stepper.set("description", describe(d.model<StepperModel>()));
    v.set("stepper", stepper);

    // The VDU: the screen memory C0..FF, four rows of sixteen; -1 for an empty cell, which shows nothing.
    std::vector<int> screen;
    for (int a = kScreenStart; a < 256; ++a) {
        const Machine& m = runner_.machine();
        screen.push_back(m.cellState(a) == CellState::Empty ? -1 : (m.readRam(a) & 0xFF));
    }
    v.set("vdu", val::array(screen));
    return v;
}

// ---- Files and labs -----------------------------------------------------------------------------

// A file opened or dropped, read as the editor reads a source: its bytes one character each, CR LF
// and CR as one line break. A file too large for the editor, or one that holds a NUL byte among
// mostly control bytes (a program, a picture), is refused with a message and nothing changes.
val OpenSourceBytes(const std::string& name, const std::string& bytes) {
    val v = val::object();
    if (bytes.size() > kMaxSourceBytes) {
        v.set("error", name + " : File is too large for the editor.");
        return v;
    }
    const std::string head = bytes.substr(0, kReadBlock);
    const auto control = std::count_if(head.begin(), head.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 32 && b != '\t' && b != '\r' && b != '\n';
    });
    if (head.find('\0') != std::string::npos && control * 10 > static_cast<long>(head.size())) {
        v.set("error", name + " : File is not a source text; it was not opened.");
        return v;
    }
    v.set("text", EditorTextOf(bytes));
    return v;
}

std::string SaveSourceBytes(const std::string& editorText) { return SavedBytes(editorText); }

// The pieces of a source line for the editor's colours: [start, length, kind] with kind
// "mnemonic", "register", "number", "label", "comment" or "string".
val CutLine(const std::string& line) {
    static const char* const kKinds[] = {"mnemonic", "register", "number", "label", "comment", "string", "", ""};
    val pieces = val::array();
    for (const SourcePiece& p : CutSourceLine(line)) {
        const char* kind = kKinds[static_cast<size_t>(p.kind)];
        if (*kind == 0) continue;
        val piece = val::array();
        piece.call<void>("push", p.start, p.length, std::string(kind));
        pieces.call<void>("push", piece);
    }
    return pieces;
}

// A lab file read, and the editor's program checked against it on this thread. The result: the
// lab's title line, its rows (verdict, case, difference; a hidden case shows its name and verdict
// only) and the summary, or the error text of a lab file that is not valid.
val CheckLab(const std::string& labName, const std::string& labText, const std::string& editorText,
             const std::string& sourceName, bool check) {
    val v = val::object();
    const LabRead read = ParseLab(labText);
    if (!read.lab) {
        v.set("error", EscapeControls(LabErrorText(labName, read.error)));
        return v;
    }
    const Lab& lab = *read.lab;
    v.set("title", "Lab: " + EscapeControls(lab.title));
    std::vector<CaseResult> results;
    if (check) {
        const std::string saved = SavedBytes(editorText);
        SourceFile source;
        source.bytes = saved.substr(0, kReadBlock);
        source.length = saved.size();
        results = CheckProgram(lab, source, sourceName);
    }
    val rows = val::array();
    size_t passed = 0;
    int points = 0;
    for (size_t i = 0; i < lab.cases.size(); ++i) {
        val row = val::object();
        const LabCase& c = lab.cases[i];
        row.set("name", EscapeControls(c.name));
        row.set("verdict", std::string());
        // A hidden case gives nothing away: no difference, no hint.
        row.set("difference", std::string(c.hidden ? "(hidden)" : ""));
        row.set("points", std::to_string(c.points));
        row.set("hidden", c.hidden);
        if (i < results.size()) {
            const CaseResult& r = results[i];
            passed += r.passed ? 1 : 0;
            points += r.passed ? c.points : 0;
            row.set("verdict", std::string(r.passed ? "PASS" : "FAIL"));
            row.set("passed", r.passed);
            if (!c.hidden) row.set("difference", EscapeControls(ResultText(c, r, true)));
            row.set("points", std::to_string(r.passed ? c.points : 0) + "/" + std::to_string(c.points));
        }
        rows.call<void>("push", row);
    }
    v.set("rows", rows);
    v.set("scored", lab.scored);
    std::string summary = check ? CaseSummary(results.size(), passed, results.size() - passed)
                                : std::string("Not checked yet: Labs, Check Program (Ctrl+L) checks the program.");
    if (check && lab.scored)
        summary += ", " + std::to_string(points) + "/" + std::to_string(lab.maxPoints()) + " points";
    v.set("summary", summary);
    v.set("outOfDate", std::string("The program has changed since this check."));
    return v;
}

val BoxValue(const ferrule::heater::Box& b) { return val::array(std::vector<int>{b.left, b.top, b.width, b.height}); }

val HeaterGeometry() {
    namespace h = ferrule::heater;
    val v = val::object();
    v.set("room", RgbValue(h::kRoom));
    v.set("wire", RgbValue(h::kWire));
    v.set("boxFill", RgbValue(h::kHeaterBoxFill));
    v.set("boxEdge", RgbValue(h::kHeaterBoxEdge));
    v.set("fin", RgbValue(h::kFin));
    v.set("tubeEdge", RgbValue(h::kTubeEdge));
    const std::pair<const char*, h::Box> boxes[] = {{"msbLabel", h::kMsbLabel},     {"lsbLabel", h::kLsbLabel},
                                                    {"portLabel", h::kPortLabel},   {"heaterBox", h::kHeaterBox},
                                                    {"heaterName", h::kHeaterName}, {"lamp", h::kLamp},
                                                    {"readout", h::kReadout}};
    for (const auto& [name, box] : boxes) v.set(name, BoxValue(box));
    const std::pair<const char*, int> numbers[] = {{"terminalY", h::kTerminalY},
                                                   {"finFirstX", h::kFinFirstX},
                                                   {"finLastX", h::kFinLastX},
                                                   {"finStep", h::kFinStep},
                                                   {"finTop", h::kFinTop},
                                                   {"finBottom", h::kFinBottom},
                                                   {"wireTop", h::kHeaterWireTop},
                                                   {"tubeLeft", h::kTubeLeft},
                                                   {"tubeRight", h::kTubeRight},
                                                   {"tubeTop", h::kTubeTop},
                                                   {"tubeHeight", h::kTubeHeight},
                                                   {"columnX", h::kColumnX},
                                                   {"columnTop", h::kColumnTop},
                                                   {"columnBottom", h::kColumnBottom},
                                                   {"bulbY", h::kBulbY},
                                                   {"bulbRadius", h::kBulbRadius},
                                                   {"thermostatY", h::kThermostatY},
                                                   {"temperatureX", h::kTemperatureX},
                                                   {"temperatureY", h::kTemperatureY}};
    for (const auto& [name, n] : numbers) v.set(name, n);
    val scale = val::array();
    for (int deg = 0; deg <= 40; deg += 10) scale.call<void>("push", h::ScaleY(deg));
    v.set("scaleMarks", scale);
    val labels = val::array();
    for (const h::ScaleLabel& l : h::kScaleLabels) {
        val label = val::array();
        label.call<void>("push", h::ScaleY(l.degrees), std::string(l.text));
        labels.call<void>("push", label);
    }
    v.set("scaleLabels", labels);
    val terminals = val::array();
    for (int bit = 7; bit >= 0; --bit) terminals.call<void>("push", h::TerminalX(bit));
    v.set("terminals", terminals);
    return v;
}

val SevenSegmentGeometry() {
    // The seven segments' 1-pixel lines, display by display, segment 0x80 first.
    val displays = val::array();
    for (int display = 0; display < 2; ++display) {
        val segments = val::array();
        for (int bit = 7; bit >= 1; --bit) {
            std::vector<int> lines;
            for (const PixelLine& l : SevenSegmentModel::SegmentLines(static_cast<uint8_t>(1u << bit), display))
                lines.insert(lines.end(), {l.x1, l.y1, l.x2, l.y2});
            segments.call<void>("push", val::array(lines));
        }
        displays.call<void>("push", segments);
    }
    namespace ss = ferrule::seven_segment;
    val seven = val::object();
    seven.set("displays", displays);
    const std::pair<const char*, Rgb> colours[] = {
        {"board", ss::kBoard},       {"wire", ss::kWire}, {"inverterFill", ss::kInverterFill},
        {"bodyEdge", ss::kBodyEdge}, {"lit", ss::kLit},   {"unlitOutline", ss::kUnlitOutline}};
    for (const auto& [name, c] : colours) seven.set(name, RgbValue(c));
    const auto box = [](const ss::Box& b) { return val::array(std::vector<int>{b.left, b.top, b.width, b.height}); };
    seven.set("title", box(ss::kTitle));
    seven.set("bodies", val::array(std::vector<val>{box(ss::kBodies[0]), box(ss::kBodies[1])}));
    seven.set("msbLabel", box(ss::kMsbLabel));
    seven.set("lsbLabel", box(ss::kLsbLabel));
    seven.set("enableLabels", val::array(std::vector<val>{box(ss::kEnableLabels[0]), box(ss::kEnableLabels[1])}));
    // Every wire as a line x1, y1, x2, y2, and the 3 x 3 dots where wires join.
    std::vector<int> wires, dots;
    for (int bit = 7; bit >= 1; --bit) {
        const int k = 7 - bit, busY = ss::BusY(k), tx = ss::TerminalX(bit);
        wires.insert(wires.end(), {tx, ss::kTerminalY, tx, busY, ss::LeftDropX(k), busY, ss::RightDropX(k), busY});
        wires.insert(wires.end(), {ss::LeftDropX(k), busY, ss::LeftDropX(k), ss::kDropTop});
        wires.insert(wires.end(), {ss::RightDropX(k), busY, ss::RightDropX(k), ss::kDropTop});
        dots.insert(dots.end(), {tx - 1, busY - 1});
    }
    for (size_t i = 1; i < ss::kEnableRoute.size(); ++i)
        wires.insert(wires.end(), {ss::kEnableRoute[i - 1].x, ss::kEnableRoute[i - 1].y, ss::kEnableRoute[i].x,
                                   ss::kEnableRoute[i].y});
    for (const int x : ss::kEnableDropX) wires.insert(wires.end(), {x, ss::kEnableY, x, ss::kEnableDropBottom});
    dots.insert(dots.end(), {ss::kEnableJunction.x, ss::kEnableJunction.y});
    seven.set("wires", val::array(wires));
    seven.set("dots", val::array(dots));
    seven.set("inverter", val::array(std::vector<int>{ss::kInverterTipX, ss::kEnableY}));
    std::vector<int> terminals;
    for (int bit = 7; bit >= 0; --bit) terminals.push_back(ss::TerminalX(bit));
    seven.set("terminals", val::array(terminals));
    seven.set("terminalY", ss::kTerminalY);
    seven.set("readout", val::array(std::vector<int>{ss::kReadout.x, ss::kReadout.y}));
    return seven;
}

val StepperGeometry() {
    namespace st = ferrule::stepper;
    val v = val::object();
    v.set("centre", val::array(std::vector<int>{st::kCentreX, st::kCentreY}));
    v.set("statorRadius", st::kStatorRadius);
    v.set("coilRadius", st::kCoilRadius);
    v.set("spokePen", st::kSpokePen);
    v.set("bitsY", st::kBitsY);
    const std::pair<const char*, Rgb> colours[] = {{"stator", st::kStator},          {"coilOff", st::kCoilOff},
                                                   {"coilOn", st::kCoilOn},          {"rotor", st::kRotor},
                                                   {"bitOne", st::kBitOne},          {"bitOneBack", st::kBitOneBack},
                                                   {"bitZeroBack", st::kBitZeroBack}};
    for (const auto& [name, c] : colours) v.set(name, RgbValue(c));
    // Each coil's centre (rounded as drawn) and its phase bits.
    val coils = val::array();
    for (int i = 0; i < st::kCoils; ++i) {
        const st::Point c = st::Rounded(st::PointAt(i * st::kCoilStepDegrees, st::kStatorRadius));
        coils.call<void>("push", val::array(std::vector<int>{c.x, c.y, StepperModel::PhaseMaskOfCoil(i)}));
    }
    v.set("coils", coils);
    val wires = val::array();
    for (int k = 0; k < st::kWires; ++k) {
        const st::Point top = st::Rounded(st::PointAt(-st::kCoilStepDegrees * k, st::kStatorRadius + st::kWireOutset));
        wires.call<void>("push", val::array(std::vector<int>{top.x, top.y, top.x, st::kWireBottom}));
    }
    v.set("wires", wires);
    val bits = val::array();
    for (int k = 0; k < 8; ++k) bits.call<void>("push", st::BitX(k));
    v.set("bitX", bits);
    // The spokes' ends for each rotor state (1, 3, 2, 6, 4, 12, 8, 9).
    val spokes = val::object();
    for (int state = 1; state < 16; ++state) {
        if (!StepperModel::IsValidPattern(state)) continue;
        std::vector<int> ends;
        for (int k = 0; k < st::kSpokes; ++k) {
            const st::Point e = st::SpokeEnd(StepperModel::OffsetTurns(state), k);
            ends.insert(ends.end(), {e.x, e.y});
        }
        spokes.set(std::to_string(state), val::array(ends));
    }
    v.set("spokes", spokes);
    return v;
}

// The pictures' geometry tables, the same the Qt windows draw from.
val Geometry() {
    const auto points = [](const auto& list, int count) {
        val a = val::array();
        for (int i = 0; i < count; ++i) a.call<void>("push", val::array(std::vector<int>{list[i].x, list[i].y}));
        return a;
    };
    val g = val::object();
    val m = val::object();
    m.set("width", maze::kWidth);
    m.set("height", maze::kHeight);
    m.set("wallPen", maze::kWallPen);
    val edges = val::array(), walls = val::array(), legend = val::array();
    for (const maze::Wall& w : maze::kEdges) edges.call<void>("push", points(w.at, w.points));
    for (const maze::Wall& w : maze::kWalls) walls.call<void>("push", points(w.at, w.points));
    for (size_t i = 0; i < maze::kLegend.size(); ++i) {
        val line = val::array();
        line.call<void>("push", maze::kLegendX, maze::kLegendY[i], std::string(maze::kLegend[i]));
        legend.call<void>("push", line);
    }
    m.set("edges", edges);
    m.set("walls", walls);
    m.set("legend", legend);
    m.set("readoutLine", maze::kReadoutLine);
    m.set("headRadius", maze::kHeadRadius);
    g.set("maze", m);

    namespace tl = traffic_lights;
    val t = val::object();
    t.set("width", tl::kWidth);
    t.set("height", tl::kHeight);
    t.set("groundTop", tl::kGroundTop);
    t.set("panelTop", tl::kPanelTop);
    t.set("terminalY", tl::kTerminalY);
    t.set("wireTop", tl::kWireTop);
    const std::pair<const char*, Rgb> colours[] = {{"skyTop", tl::kSkyTop},   {"skyBottom", tl::kSkyBottom},
                                                   {"ground", tl::kGround},   {"groundEdge", tl::kGroundEdge},
                                                   {"panel", tl::kPanel},     {"panelEdge", tl::kPanelEdge},
                                                   {"pole", tl::kPole},       {"foot", tl::kFoot},
                                                   {"housing", tl::kHousing}, {"housingEdge", tl::kHousingEdge},
                                                   {"visor", tl::kVisor},     {"darkLamp", tl::kDarkLamp}};
    for (const auto& [name, c] : colours) t.set(name, RgbValue(c));
    val housings = val::array();
    for (const tl::Housing& h : tl::kHousings)
        housings.call<void>("push", val::array(std::vector<int>{h.left, h.poleX}));
    t.set("housings", housings);
    t.set("visorTops", val::array(std::vector<int>(tl::kVisorTops.begin(), tl::kVisorTops.end())));
    val wires = val::array();
    for (const tl::Wire& w : tl::kWires) {
        val wire = val::object();
        wire.set("terminalX", tl::TerminalX(w.bit));
        wire.set("routeY", w.routeY);
        wire.set("poleWireX", w.poleWireX);
        wire.set("colour", RgbValue(w.colour));
        wires.call<void>("push", wire);
    }
    t.set("wires", wires);
    val terminals = val::array();
    for (int bit = 7; bit >= 0; --bit) terminals.call<void>("push", tl::TerminalX(bit));
    t.set("terminals", terminals);
    val boxes = val::array();
    for (const LampBox& box : TrafficLightsModel::Lamps())
        boxes.call<void>("push", val::array(std::vector<int>{box.left, box.top, box.right, box.bottom}));
    t.set("lampBoxes", boxes);
    g.set("trafficLights", t);

    g.set("sevenSegment", SevenSegmentGeometry());
    g.set("heater", HeaterGeometry());
    g.set("stepper", StepperGeometry());
    return g;
}

// The help file's topics, read by the desktop's reader: names, title and body of each.
val HelpTopics(const std::string& helpFileText) {
    val topics = val::array();
    for (const HelpTopic& t : ParseHelpText(helpFileText)) {
        val topic = val::object();
        topic.set("names", val::array(t.names));
        topic.set("title", t.title);
        topic.set("body", t.body);
        topics.call<void>("push", topic);
    }
    return topics;
}

// The topic F1 opens for a selection of the source: its first 255 characters without the blanks
// and TABs at its ends, looked up in the keyword table ("Default" for any other text).
std::string ContextTopic(const std::string& selected) {
    std::string s = selected.substr(0, 255);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    return std::string(KeywordTopicOf(std::string_view(s).substr(start)));
}

// A stretch of steps for the speed figure: the program assembled, then count steps through the
// runner without a display, as the batch run does. Returns the steps taken.
double BenchSteps(const std::string& editorText, double count) {
    Runner runner;
    const std::string saved = SavedBytes(editorText);
    if (!runner.assemble(saved, saved.size())) return 0;
    uint64_t executed = 0;
    (void)runner.run(static_cast<uint64_t>(count), executed);
    return static_cast<double>(executed);
}

} // namespace ferrule::web

EMSCRIPTEN_BINDINGS(ferrule) {
    using namespace ferrule::web;
    register_vector<int>("IntVector");
    register_vector<std::string>("StringVector");
    class_<WebSession>("WebSession")
        .constructor<>()
        .function("setFileName", &WebSession::setFileName)
        .function("sourceEdited", &WebSession::sourceEdited)
        .function("sourceChanged", &WebSession::sourceChanged)
        .function("editorLocked", &WebSession::editorLocked)
        .function("edit", &WebSession::edit)
        .function("assemble", &WebSession::assemble)
        .function("step", &WebSession::step)
        .function("waitingForKey", &WebSession::waitingForKey)
        .function("giveKey", &WebSession::giveKey)
        .function("run", &WebSession::run)
        .function("continueRun", &WebSession::continueRun)
        .function("runToLine", &WebSession::runToLine)
        .function("stop", &WebSession::stop)
        .function("cpuReset", &WebSession::cpuReset)
        .function("stepBack", &WebSession::stepBack)
        .function("running", &WebSession::running)
        .function("tick", &WebSession::tick)
        .function("timerInterrupt", &WebSession::timerInterrupt)
        .function("statusClearTick", &WebSession::statusClearTick)
        .function("setBreakpointLines", &WebSession::setBreakpointLines)
        .function("breakpointLines", &WebSession::breakpointLines)
        .function("registerLines", &WebSession::registerLines)
        .function("highlights", &WebSession::highlights)
        .function("status", &WebSession::status)
        .function("selection", &WebSession::selection)
        .function("listFile", &WebSession::listFile)
        .function("ram", &WebSession::ram)
        .function("ramChanges", &WebSession::ramChanges)
        .function("ip", &WebSession::ip)
        .function("sp", &WebSession::sp)
        .function("takeEvents", &WebSession::takeEvents)
        .function("devices", &WebSession::devices)
        .function("heaterClick", &WebSession::heaterClick)
        .function("heaterTick", &WebSession::heaterTick);
    function("openSourceBytes", &OpenSourceBytes);
    function("saveSourceBytes", &SaveSourceBytes);
    function("cutLine", &CutLine);
    function("checkLab", &CheckLab);
    function("benchSteps", &BenchSteps);
    function("geometry", &Geometry);
    function("helpTopics", &HelpTopics);
    function("contextTopic", &ContextTopic);
}
