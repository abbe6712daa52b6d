// Machine state: the register setter, RAM cells and the error state.

#include "machine/Machine.h"

#include "machine/MachineJournal.h"
#include "machine/RegisterText.h"

namespace ferrule {

// A null bus selects the machine's own idleBus_, so bus_ always has an object to point to.
Machine::Machine(MachineBus* bus) : bus_(bus ? bus : &idleBus_) {
    // All cells empty, not running, noError false until a program is loaded.
    resetRegisters();
}

void Machine::setBus(MachineBus* bus) { bus_ = bus ? bus : &idleBus_; }

// Unlike setRegister, this neither wraps the value nor touches SR; index must be 0..6.
void Machine::loadRegister(int index, int16_t value) {
    reg_[static_cast<size_t>(index)] = value;
    written_[static_cast<size_t>(index)] = true;
}

void Machine::resetRegisters() {
    for (int i : {AL, BL, CL, DL, IP}) setRegister(i, 0, false);
    setRegister(SR, 0, false);
    // 0xBF is 191, which the setter wraps to -65, the value of kEmptyStack; sp() masks it back to
    // 0xBF.
    setRegister(SP, 0xBF, false);
}

std::string Machine::cellHex(int address) const {
    const auto a = static_cast<size_t>(address & 0xFF);
    if (states_[a] == CellState::Unresolved) return "??";
    return HexByte(cells_[a]);
}

void Machine::setCell(int address, const CellImage& cell) {
    const auto a = static_cast<size_t>(address & 0xFF);
    states_[a] = cell.state;
    cells_[a] = cell.value;
}

// Replaces all 256 cells but leaves registers, running_ and noError_ alone, so the caller sets
// those.
void Machine::loadProgram(const ProgramImage& image) {
    for (int a = 0; a < 256; ++a) setCell(a, image[static_cast<size_t>(a)]);
}

void Machine::clearRam() {
    cells_.fill(0);
    states_.fill(CellState::Empty);
}

bool Machine::fault(const char* message) {
    noError_ = false;
    running_ = false;
    // Only the pointer is kept, so the message must outlive the machine's use of it.
    fault_ = message;
    result_ = StepResult::Error;
    return false;
}

// Needs an attached journal, since journal_ is dereferenced unchecked.
void Machine::openJournal() {
    journal_->registers = reg_;
    journal_->running = running_;
    journal_->noError = noError_;
    journal_->fault = fault_;
    journal_->cells.clear();
}

// Restored cells are not flagged in cellsWritten_, so takeWrittenCells does not report them.
void Machine::restore(const MachineJournal& journal) {
    // The stores in reverse, so a cell stored twice gets its first old value back.
    for (auto it = journal.cells.rbegin(); it != journal.cells.rend(); ++it) {
        const size_t a = it->address;
        cells_[a] = it->value;
        states_[a] = it->state;
    }
    reg_ = journal.registers;
    written_.fill(true); // every register line shows its value again
    running_ = journal.running;
    noError_ = journal.noError;
    fault_ = journal.fault;
}

std::bitset<256> Machine::takeWrittenCells() {
    std::bitset<256> cells;
    for (size_t a = 0; a < cellsWritten_.size(); ++a)
        if (cellsWritten_[a]) cells.set(a);
    // Clearing here makes a second call return an empty set until another store.
    cellsWritten_.fill(false);
    return cells;
}

bool Machine::nextReadsKeyboard() const {
    const int at = ip();
    // Cells are signed 16-bit, so F0 may be held as -16; the mask matches either form. The range
    // test comes first to keep at + 1 inside the array.
    return noError_ && (cells_[static_cast<size_t>(at)] & 0xFF) == 0xF0 && at + 2 <= 0xFF &&
           (cells_[static_cast<size_t>(at + 1)] & 0xFF) == 0x00;
}

} // namespace ferrule
