#include "runner/Runner.h"

namespace ferrule {

Runner::Runner(RunnerDisplay* display) : Runner(kDeviceTable, display) {}

Runner::Runner(const DeviceTable& devices, RunnerDisplay* display)
    : display_(display), machine_(this), assembler_(this), devices_(devices) {}

// ---- Programs ---------------------------------------------------------------------------------------

bool Runner::assemble(std::string_view fileBytes, size_t editorLength) {
    clearProgram();
    resetRegisters();
    if (editorLength == 0) {
        showStatus(StatusKind::Error, "Nothing to assemble.");
        return false; // nothing was assembled; noError and the previous list stay as they were
    }
    const bool ok = assembler_.assemble(fileBytes, editorLength);
    machine_.loadProgram(assembler_.image());
    machine_.setNoError(ok);
    if (ok) {
        sourceChanged_ = false;
        assembled_ = {status(), highlights_, assembler_.listFile().size()};
    }
    return ok;
}

void Runner::restartProgram() {
    clearHistory();
    machine_.loadProgram(assembler_.image());
    machine_.resetRegisters();
    (void)machine_.takeWrittenRegisters();
    machine_.setRunning(false);
    machine_.setNoError(true);
    devices_.restart();
    lastShownIP_ = 0;
    lastOutput_.reset();
    status_ = assembled_.status;
    instructionStale_ = false;
    highlights_ = assembled_.highlights;
    changes_ = {};
    if (assembler_.listFile().size() > assembled_.listLines) assembler_.truncateList(assembled_.listLines);
}

void Runner::clearProgram() {
    clearHistory();
    assembler_.clear();
    machine_.clearRam();
}

// ---- Running ----------------------------------------------------------------------------------------

StepResult Runner::stepWithKey(std::optional<uint8_t> key) {
    if (!machine_.noError()) return StepResult::Error;
    if (history_) return recordedStep(&key);
    lastOutput_.reset();
    highlights_ = 0;
    return finishStep(machine_.stepWithKey(key));
}

StepResult Runner::run(uint64_t count, uint64_t& executed) {
    if (display_ == nullptr && history_ == nullptr && machine_.noError()) {
        // Nothing to show between the steps: the machine runs the stretch itself, and only the step
        // that ended it needs the runner's finish.
        lastOutput_.reset();
        highlights_ = 0;
        const StepResult result = machine_.run(count, executed);
        if (result == StepResult::Executed || result == StepResult::WaitsForKey) {
            instructionStale_ = instructionStale_ || executed > 0;
            return result;
        }
        return finishStep(result);
    }
    return StepStretch(count, executed, [this] { return step(); });
}

StepResult Runner::finishStep(StepResult result) {
    switch (result) {
    case StepResult::WaitsForKey: return result;
    case StepResult::Halted: stopRun(); break;
    case StepResult::DivideByZero:
        // Not an error stop: the program stays runnable and the next step meets the same division.
        stopRun();
        if (display_) display_->divideByZero();
        break;
    case StepResult::Error: cpuFault(); break;
    case StepResult::Executed:
    case StepResult::Stopped: break;
    }
    publishRegisters();
    showInstruction(result == StepResult::Halted);
    return result;
}

InterruptResult Runner::timerInterrupt() {
    std::optional<StepRecord> record;
    if (history_) {
        record.emplace(openRecord());
        recording_ = &*record;
    }
    const InterruptResult result = machine_.hardwareInterrupt();
    if (result != InterruptResult::NotTaken) {
        if (result == InterruptResult::TakenWithFault) cpuFault();
        publishRegisters();
        showCurrentInstruction();
    }
    recording_ = nullptr;
    if (record && result != InterruptResult::NotTaken) {
        record->machine = journal_;
        record->interrupt = true;
        keepRecord(std::move(*record));
    }
    return result;
}

void Runner::stopRun() {
    machine_.setRunning(false);
    if (display_) display_->runStopped();
}

void Runner::resetRegisters() {
    clearHistory(); // a reset is no step: nothing before it can be taken back
    machine_.resetRegisters();
    publishRegisters();
}

void Runner::setRegister(int index, int raw, bool setFlags) {
    machine_.setRegister(index, raw, setFlags);
    publishRegisters();
}

void Runner::showCurrentInstruction() { showInstruction(false); }

void Runner::showInstruction(bool haltRan) {
    // Steps without a display showed nothing: the IP shown last is then the one the step under way
    // started from, which only a HALT leaves as it was.
    const bool stale = instructionStale_;
    instructionStale_ = false;
    const int at = machine_.ip();
    const SourceSpan span = cellSpan(at);
    if (span.length <= 0) return; // a filler cell or one the CPU wrote: the selection stays
    const bool named = machine_.noError();
    // A 00 at the IP shown last time: the HALT or END has run and IP stayed on it.
    const bool stayed = stale ? haltRan : machine_.reg(IP) == lastShownIP_;
    const bool halted = named && machine_.readRam(at) == 0 && stayed;
    lastShownIP_ = machine_.reg(IP);
    if (halted) {
        setStatus(StatusKind::Halted, "END  Program has halted.", span);
    } else if (named) {
        setStatus(StatusKind::Instruction, assembler_.sourceViewOf(span), span);
    } else {
        // The program is in its error state: the message stays, the selection moves.
        status_.span = span;
        changes_.status = true;
        if (display_) display_->selectSource(span);
    }
}

// After steps without a display: the current instruction's status as showCurrentInstruction would
// have set it (a HALT always ends its step through the runner's finish, so this is never Halted).
void Runner::refreshInstructionStatus() const {
    instructionStale_ = false;
    changes_.status = true;
    const SourceSpan span = cellSpan(machine_.ip());
    if (span.length <= 0) return;
    lastShownIP_ = machine_.reg(IP); // as a display would have shown it
    status_.span = span;
    if (!machine_.noError()) return;
    status_.kind = StatusKind::Instruction;
    status_.text.assign(assembler_.sourceViewOf(span));
}

RunnerChanges Runner::takeChanges() {
    const uint8_t pending = machine_.takeWrittenRegisters();
    changes_.registers = static_cast<uint8_t>(changes_.registers | pending);
    changes_.cells |= machine_.takeWrittenCells();
    if (instructionStale_) changes_.status = true;
    RunnerChanges changes = changes_;
    changes_ = {};
    return changes;
}

// A fault of the running program: two lines in the list file, then the error stop at the current
// token. The current-instruction display that follows moves the selection to the instruction at IP.
void Runner::cpuFault() {
    const std::string message = machine_.faultMessage();
    assembler_.listError(message);
    errorStop(message, assembler_.currentTokenSpan());
}

// An error stop of the running program or of the source: the run ends, the list file holds the
// report, the message stands on the status line and the offending token is selected. The error
// state lasts until the next successful assembly.
void Runner::errorStop(const std::string& message, const std::optional<SourceSpan>& token) {
    stopRun();
    showStatus(StatusKind::Error, message);
    if (display_) display_->showSourcePage();
    if (token) selectSource(*token);
}

// ---- Status line ------------------------------------------------------------------------------------

std::string StatusCaption(const std::string& text) {
    std::string t = text.size() > static_cast<size_t>(kMaxText) ? text.substr(0, kMaxText) : text;
    if (t.size() > 76) t = t.substr(0, 37) + " ... " + t.substr(t.size() - 34);
    return " " + t;
}

void Runner::showStatus(StatusKind kind, const std::string& text) { setStatus(kind, text, status_.span); }

// In place, so that the status of each step reuses the text's room.
void Runner::setStatus(StatusKind kind, std::string_view text, std::optional<SourceSpan> span) {
    instructionStale_ = false;
    status_.kind = kind;
    status_.text.assign(text.substr(0, static_cast<size_t>(kMaxText)));
    status_.span = span;
    changes_.status = true;
    if (display_) display_->showStatus(status_);
}

// ---- The bus: devices on the ports -------------------------------------------------------------------

int Runner::readPort(int port) {
    const DeviceModelRow* row = devices_.table().onPort(port);
    return row && row->read ? row->read(devices_) : -1;
}

bool Runner::writePort(int port, uint8_t byte) {
    lastOutput_ = PortOutput{port, byte};
    if (outputLog_) outputLog_->push_back({port, byte});
    const DeviceModelRow* row = devices_.table().onPort(port);
    if (row == nullptr || row->write == nullptr) return true;
    changes_.devices.set(static_cast<size_t>(row->id));
    if (display_) display_->showDevice(row->id); // the window is visible before it shows the new byte
    DeviceUndo* undo = nullptr;
    if (recording_) {
        recording_->device = row->id;
        undo = &recording_->deviceUndo;
    }
    const PortWrite effect = row->write(devices_, byte, undo);
    if (display_) {
        if (effect.beep) display_->beep();
        display_->deviceChanged(row->id);
    }
    return !effect.endsRun;
}

void Runner::screenWritten() {
    if (display_) display_->showDevice(DeviceId::Vdu);
}

void Runner::closePeripherals() {
    if (display_) display_->closeDevices();
}

// ---- The assembler's reports ----------------------------------------------------------------------------

void Runner::stageReached(const std::string& text) { showStatus(StatusKind::Stage, text); }

void Runner::failed(const std::string& message, const SourceSpan* token) {
    machine_.setNoError(false);
    errorStop(message, token ? std::optional<SourceSpan>(*token) : std::nullopt);
}

void Runner::selectSource(SourceSpan span) {
    status_.span = span;
    changes_.status = true;
    if (display_) display_->selectSource(span);
}

void Runner::blockReadError() {
    if (display_) display_->blockReadError();
}

void Runner::listChanged() {
    if (display_) display_->listChanged();
}

} // namespace ferrule
