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
    record.status = status();
    record.highlights = highlights_;
    return record;
}

StepResult Runner::recordedStep(const std::optional<uint8_t>* key) {
    StepRecord record = openRecord();
    // Only an IN 00 takes the key; any other instruction leaves it.
    const bool takesKey = key != nullptr && machine_.nextReadsKeyboard();
    recording_ = &record;
    lastOutput_.reset();
    highlights_ = 0;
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
    // A division by zero executes nothing (the next step meets the same division), but it is kept
    // when it changed the highlights, so that step back shows the registers as before it.
    keepRecord(std::move(record));
    return result;
}

// A step that changed nothing, not even the status or the highlights (a HALT met again, a jump to
// itself, a division by zero met again), is not kept: taking it back would show nothing, and a loop of them would push the real
// steps out of the history.
void Runner::keepRecord(StepRecord&& record) {
    const bool changed = record.machine.registers != machine_.registers() || !record.machine.cells.empty() ||
                         record.machine.noError != machine_.noError() || record.lastShownIP != lastShownIP_ ||
                         !std::holds_alternative<std::monostate>(record.deviceUndo) || record.keyTaken ||
                         record.interrupt || record.listLines != assembler_.listFile().size() ||
                         record.highlights != highlights_ || record.status != status();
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
    status_ = record.status;
    instructionStale_ = false;
    highlights_ = record.highlights;
    changes_.status = true;
    changes_.registers = 0x7F;
    for (const CellBefore& cell : record.machine.cells) changes_.cells.set(cell.address);
    if (!std::holds_alternative<std::monostate>(record.deviceUndo))
        changes_.devices.set(static_cast<size_t>(record.device));
    if (assembler_.listFile().size() > record.listLines) assembler_.truncateList(record.listLines);
    lastOutput_.reset();
    (void)machine_.takeWrittenRegisters(); // the display shows every register line from the state below
    if (display_) display_->stepTakenBack();
    return {true, record.interrupt, record.keyTaken, record.key};
}

} // namespace ferrule
