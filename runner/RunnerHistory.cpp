// Step back: the runner keeps each step it executes in the history, as the machine's journal of it
// with what the step changed beyond the machine, and takes the newest entry back on request.

#include <utility>

#include "runner/Runner.h"

namespace ferrule {

void Runner::setHistory(StepHistory* history) {
    history_ = history;
    machine_.setJournal(history ? &journal_ : nullptr);
    if (history_) history_->clear();
}

StepRecord Runner::openRecord() const {
    StepRecord record;
    record.lastShownIP = lastShownIP_;
    record.listLines = assembler_.listFile().size();
    if (display_) record.display = display_->displayState();
    return record;
}

void Runner::keepStatus() {
    if (recording_ == nullptr || recording_->statusKept) return;
    recording_->statusKept = true;
    recording_->statusText = statusText_;
    recording_->statusCaption = statusCaption_;
}

StepResult Runner::recordedStep(const std::optional<uint8_t>* key) {
    StepRecord record = openRecord();
    // Only an IN 00 takes the key; any other instruction leaves it.
    const bool takesKey = key != nullptr && machine_.nextReadsKeyboard();
    recording_ = &record;
    lastOutput_.reset();
    const StepResult executed = key ? machine_.stepWithKey(*key) : machine_.step();
    if (executed == StepResult::WaitsForKey) {
        recording_ = nullptr; // nothing ran
        return executed;
    }
    record.machine = journal_;
    if (takesKey) {
        record.keyTaken = true;
        record.key = *key;
    }
    const StepResult result = finishStep(executed);
    recording_ = nullptr;
    // A division by zero executed nothing: the next step meets the same division.
    if (result != StepResult::DivideByZero) keepRecord(std::move(record));
    return result;
}

// A step that changed nothing, not even what the display shows (a HALT met again, a jump to
// itself), is not kept: taking it back would show nothing, and a loop of them would push the real
// steps out of the history.
void Runner::keepRecord(StepRecord&& record) {
    const bool changed = record.machine.registers != machine_.registers() || !record.machine.cells.empty() ||
                         record.machine.noError != machine_.noError() || record.lastShownIP != lastShownIP_ ||
                         !std::holds_alternative<std::monostate>(record.deviceUndo) || record.keyTaken ||
                         record.interrupt || record.listLines != assembler_.listFile().size() ||
                         (record.statusKept && record.statusText != statusText_) ||
                         (display_ && record.display != display_->displayState());
    if (changed) history_->push(std::move(record));
}

StepBack Runner::stepBack() {
    if (history_ == nullptr || history_->empty()) return {};
    const StepRecord record = history_->takeLast();
    machine_.restore(record.machine);
    machine_.setRunning(false); // a step back never resumes a run
    if (!std::holds_alternative<std::monostate>(record.deviceUndo)) {
        devices_.table().row(record.device).undo(devices_, record.deviceUndo);
        if (display_) display_->deviceRestored(record.device);
    }
    lastShownIP_ = record.lastShownIP;
    if (record.statusKept) {
        statusText_ = record.statusText;
        statusCaption_ = record.statusCaption;
    }
    if (assembler_.listFile().size() > record.listLines) assembler_.truncateList(record.listLines);
    lastOutput_.reset();
    (void)machine_.takeWrittenRegisters(); // the display shows every register line from the state below
    if (display_) display_->restoreDisplayState(record.display);
    return {true, record.interrupt, record.keyTaken, record.key};
}

} // namespace ferrule
