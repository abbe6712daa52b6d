// One instruction of the simulated CPU: the fetch, the fit-in-RAM check, the dispatch on the
// instruction table's groups, and the groups themselves: arithmetic and logic, single-register
// operations, moves, compares, jumps, the stack, calls and interrupts, and the ports. They live in
// one file so that the compiler can fold the small groups into the dispatch.

#include "machine/InstructionSet.h"
#include "machine/Instructions.h"
#include "machine/Machine.h"
#include "machine/MachineJournal.h"

namespace ferrule {

using namespace faults;

// The two-operand operations; division truncates toward zero and the remainder takes the sign of
// the dividend.
enum class Alu : int { Add, Subtract, Multiply, Divide, Modulo, And, Or, Xor };
// The one-register operations: shifts, rotations and NOT work on the byte, INC and DEC on the value.
enum class Unary : int { Increment, Decrement, Not, RotateLeft, RotateRight, ShiftLeft, ShiftRight };

namespace {

template <Alu kOp>
int Apply(int x, int y) {
    switch (kOp) {
    case Alu::Add: return x + y;
    case Alu::Subtract: return x - y;
    case Alu::Multiply: return x * y;
    case Alu::Divide: return x / y;
    case Alu::Modulo: return x % y;
    case Alu::And: return x & y;
    case Alu::Or: return x | y;
    case Alu::Xor: return x ^ y;
    }
    return 0;
}

template <Unary kOp>
int Apply(int x) {
    const int b = ByteOf(x);
    switch (kOp) {
    case Unary::Increment: return x + 1;
    case Unary::Decrement: return x - 1;
    // The byte operations give their result byte read as signed.
    case Unary::Not: return static_cast<int8_t>(static_cast<uint8_t>(~b));
    case Unary::RotateLeft: return static_cast<int8_t>(static_cast<uint8_t>((b << 1) | (b >> 7)));
    case Unary::RotateRight: return static_cast<int8_t>(static_cast<uint8_t>((b >> 1) | (b << 7)));
    case Unary::ShiftLeft: return static_cast<int8_t>(static_cast<uint8_t>(b << 1));
    case Unary::ShiftRight: return static_cast<int8_t>(static_cast<uint8_t>(b >> 1));
    }
    return 0;
}

} // namespace

// Every group's handler is folded into the dispatch, so a step takes one indirect jump. The groups
// work on ip, the held IP, which the caller keeps in a local variable and stores back into the
// register after the step (or after a stretch of steps): IP then never waits on memory.
[[gnu::always_inline]] inline StepResult Machine::executeInline(const Key* key, int16_t& ip) {
    result_ = StepResult::Executed;
    // A plain store that nothing in the step waits for: whatever the bus does during the
    // instruction sees IP on the instruction, as it stands until the instruction ends.
    reg_[IP] = ip;
    const auto op = static_cast<uint8_t>(codeByte(ip, 0) & 0xFF);
    const OpcodeEntry entry = kOpcodeByByte[op];
    if (entry.length == 0) {
        fault(kIllegalOpcode);
        return result_;
    }
    if (ByteOf(ip) + entry.length > 0xFF) {
        // The whole instruction and the address after it must lie in RAM; checked before any
        // operand is read, so IP never advances past FF.
        fault(kBeyondMemory);
        return result_;
    }
    const int sr = reg_[SR];
    switch (entry.group) {
    case ExecGroup::Halt:
        running_ = false; // IP stays, so every later step halts again
        result_ = StepResult::Halted;
        break;
    case ExecGroup::AddRegister: arithmetic<Alu::Add, true>(ip); break;
    case ExecGroup::SubtractRegister: arithmetic<Alu::Subtract, true>(ip); break;
    case ExecGroup::MultiplyRegister: arithmetic<Alu::Multiply, true>(ip); break;
    case ExecGroup::DivideRegister: arithmetic<Alu::Divide, true>(ip); break;
    case ExecGroup::ModuloRegister: arithmetic<Alu::Modulo, true>(ip); break;
    case ExecGroup::AndRegister: arithmetic<Alu::And, true>(ip); break;
    case ExecGroup::OrRegister: arithmetic<Alu::Or, true>(ip); break;
    case ExecGroup::XorRegister: arithmetic<Alu::Xor, true>(ip); break;
    case ExecGroup::AddNumber: arithmetic<Alu::Add, false>(ip); break;
    case ExecGroup::SubtractNumber: arithmetic<Alu::Subtract, false>(ip); break;
    case ExecGroup::MultiplyNumber: arithmetic<Alu::Multiply, false>(ip); break;
    case ExecGroup::DivideNumber: arithmetic<Alu::Divide, false>(ip); break;
    case ExecGroup::ModuloNumber: arithmetic<Alu::Modulo, false>(ip); break;
    case ExecGroup::AndNumber: arithmetic<Alu::And, false>(ip); break;
    case ExecGroup::OrNumber: arithmetic<Alu::Or, false>(ip); break;
    case ExecGroup::XorNumber: arithmetic<Alu::Xor, false>(ip); break;
    case ExecGroup::Increment: unary<Unary::Increment>(ip); break;
    case ExecGroup::Decrement: unary<Unary::Decrement>(ip); break;
    case ExecGroup::Not: unary<Unary::Not>(ip); break;
    case ExecGroup::RotateLeft: unary<Unary::RotateLeft>(ip); break;
    case ExecGroup::RotateRight: unary<Unary::RotateRight>(ip); break;
    case ExecGroup::ShiftLeft: unary<Unary::ShiftLeft>(ip); break;
    case ExecGroup::ShiftRight: unary<Unary::ShiftRight>(ip); break;
    case ExecGroup::Jump: jumpIf(ip, true); break;
    case ExecGroup::JumpIfZero: jumpIf(ip, (sr & kFlagZ) != 0); break;
    case ExecGroup::JumpIfNotZero: jumpIf(ip, (sr & kFlagZ) == 0); break;
    case ExecGroup::JumpIfSign: jumpIf(ip, (sr & kFlagS) != 0); break;
    case ExecGroup::JumpIfNotSign: jumpIf(ip, (sr & kFlagS) == 0); break;
    case ExecGroup::JumpIfOverflow: jumpIf(ip, (sr & kFlagO) != 0); break;
    case ExecGroup::JumpIfNotOverflow: jumpIf(ip, (sr & kFlagO) == 0); break;
    case ExecGroup::Call: call(ip); break;
    case ExecGroup::Return: returnFromCall(ip); break;
    case ExecGroup::SoftwareInterrupt: softwareInterrupt(ip); break;
    case ExecGroup::MoveNumber: moveNumber(ip); break;
    case ExecGroup::MoveFromAddress: moveFromAddress(ip); break;
    case ExecGroup::MoveToAddress: moveToAddress(ip); break;
    case ExecGroup::MoveFromRegisterAddress: moveFromRegisterAddress(ip); break;
    case ExecGroup::MoveToRegisterAddress: moveToRegisterAddress(ip); break;
    case ExecGroup::CompareRegister: compare(ip, true, false); break;
    case ExecGroup::CompareNumber: compare(ip, false, false); break;
    case ExecGroup::CompareAddress: compare(ip, false, true); break;
    case ExecGroup::PushRegister: pushRegister(ip); break;
    case ExecGroup::PopRegister: popRegister(ip); break;
    case ExecGroup::PushFlags: pushFlags(ip); break;
    case ExecGroup::PopFlags: popFlags(ip); break;
    case ExecGroup::In: in(key, ip); break;
    case ExecGroup::Out: out(ip); break;
    case ExecGroup::SetInterrupts: setInterruptFlag(ip, true); break;
    case ExecGroup::ClearInterrupts: setInterruptFlag(ip, false); break;
    case ExecGroup::ClosePeripherals:
        bus_->closePeripherals();
        advanceIp(ip, 1);
        break;
    case ExecGroup::NoOperation: advanceIp(ip, 1); break;
    case ExecGroup::Unnamed: fault(kIllegalOpcode); break; // not reached: such rows do not compile
    }
    return result_;
}

[[gnu::flatten]] StepResult Machine::execute(const Key* key) {
    if (!noError_) return StepResult::Error; // nothing runs until the next successful assembly
    if (journal_) openJournal();
    int16_t ip = reg_[IP];
    const StepResult result = executeInline(key, ip);
    reg_[IP] = ip;
    return result;
}

[[gnu::flatten]] StepResult Machine::run(uint64_t count, uint64_t& executed) {
    if (!noError_) {
        executed = 0;
        return StepResult::Error;
    }
    if (journal_) return runJournalled(count, executed);
    // Without one, IP stays in a local for the whole stretch.
    int16_t ip = reg_[IP];
    const StepResult result = StepStretch(count, executed, [&] { return executeInline(nullptr, ip); });
    reg_[IP] = ip;
    return result;
}

// Step by step, each opening the journal: it then holds the last step of the stretch. Kept out of
// run(), so that the stretch without a journal stays as lean as before.
[[gnu::noinline]] StepResult Machine::runJournalled(uint64_t count, uint64_t& executed) {
    return StepStretch(count, executed, [this] { return step(); });
}

// The cell as it stood before a store, for the journal; out of line, so that a store without a
// journal costs no more than the pointer test.
[[gnu::noinline, gnu::cold]] void Machine::journalStore(size_t a) {
    journal_->cells.push_back({static_cast<uint8_t>(a), states_[a], cells_[a], spans_[a]});
}

// The CPU's store, defined beside the instructions that use it.
void Machine::writeRam(int address, int value) {
    const auto a = static_cast<size_t>(address & 0xFF);
    if (journal_) [[unlikely]]
        journalStore(a);
    cells_[a] = static_cast<int16_t>(value);
    states_[a] = CellState::Written;
    spans_[a] = {};
    if (a >= kScreenStart) bus_->screenWritten();
}

void Machine::jumpUnsigned(int16_t& ip, int target) {
    // After a transfer IP is held as its address 0..255; the display shows that held value.
    ip = static_cast<int16_t>(target & 0xFF);
    written_[IP] = true;
}

// Ends a run without a fault and without a stop of the editor (the snake at the edge, Esc).
void Machine::endRun() {
    if (running_ && result_ == StepResult::Executed) result_ = StepResult::Stopped;
    running_ = false;
}

// ---- Arithmetic and logic ---------------------------------------------------------------------------

template <Alu kOp, bool kRegisterForm>
void Machine::arithmetic(int16_t& ip) {
    const int d = codeByte(ip, 1);
    const int source = codeByte(ip, 2);
    // A bad register leaves IP on the instruction.
    if (!IsValidRegister(d) || (kRegisterForm && !IsValidRegister(source))) {
        fault(kInvalidRegister);
        return;
    }
    const int x = reg_[static_cast<size_t>(ByteOf(d))];
    const int y = kRegisterForm ? reg_[static_cast<size_t>(ByteOf(source))] : source;
    if ((kOp == Alu::Divide || kOp == Alu::Modulo) && y == 0) {
        // Not an error stop: the program stays runnable and the next step meets the same division.
        running_ = false;
        result_ = StepResult::DivideByZero;
        return;
    }
    setRegister(ByteOf(d), Apply<kOp>(x, y), true);
    advanceIp(ip, 3);
}

template <Unary kOp>
void Machine::unary(int16_t& ip) {
    const int d = codeByte(ip, 1);
    if (!IsValidRegister(d)) {
        fault(kInvalidRegister);
        advanceIp(ip, 2);
        return;
    }
    setRegister(ByteOf(d), Apply<kOp>(reg_[static_cast<size_t>(ByteOf(d))]), true);
    advanceIp(ip, 2);
}

// ---- Moves: flags never change ------------------------------------------------------------------------

void Machine::moveNumber(int16_t& ip) { // MOV reg,number
    const int r = codeByte(ip, 1);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), codeByte(ip, 2), false);
    advanceIp(ip, 3);
}

void Machine::moveFromAddress(int16_t& ip) { // MOV reg,[address]
    const int r = codeByte(ip, 1);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), readRam(ByteOf(codeByte(ip, 2))), false);
    advanceIp(ip, 3);
}

void Machine::moveToAddress(int16_t& ip) { // MOV [address],reg: only the register byte is checked
    const int r = codeByte(ip, 2);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    writeRam(ByteOf(codeByte(ip, 1)), reg_[static_cast<size_t>(ByteOf(r))]);
    advanceIp(ip, 3);
}

void Machine::moveFromRegisterAddress(int16_t& ip) { // MOV reg,[reg]
    const int r = codeByte(ip, 1), a = codeByte(ip, 2);
    if (!IsValidRegister(r) || !IsValidRegister(a)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), readRam(ByteOf(reg_[static_cast<size_t>(ByteOf(a))])), false);
    advanceIp(ip, 3);
}

void Machine::moveToRegisterAddress(int16_t& ip) { // MOV [reg],reg
    const int a = codeByte(ip, 1), r = codeByte(ip, 2);
    if (!IsValidRegister(a) || !IsValidRegister(r)) return fault(kInvalidRegister);
    writeRam(ByteOf(reg_[static_cast<size_t>(ByteOf(a))]), reg_[static_cast<size_t>(ByteOf(r))]);
    advanceIp(ip, 3);
}

// ---- Compares: SR only, through the register setter without flags --------------------------------------

void Machine::compare(int16_t& ip, bool withRegister, bool withAddress) {
    const int r = codeByte(ip, 1);
    const int second = codeByte(ip, 2);
    if (!IsValidRegister(r) || (withRegister && !IsValidRegister(second))) {
        fault(kInvalidRegister);
    } else {
        const int a = reg_[static_cast<size_t>(ByteOf(r))];
        const int b = withRegister  ? reg_[static_cast<size_t>(ByteOf(second))]
                      : withAddress ? readRam(ByteOf(second))
                                    : second;
        int flags = reg_[SR] & kFlagI;
        if (a == b)
            flags |= kFlagZ;
        else if (a < b)
            flags |= kFlagS;
        setRegister(SR, flags, false);
    }
    advanceIp(ip, 3); // also past a bad register
}

// ---- Jumps --------------------------------------------------------------------------------------------

void Machine::jumpIf(int16_t& ip, bool taken) {
    if (!taken) {
        advanceIp(ip, 2);
        return;
    }
    // The displacement counts from the jump's own opcode byte.
    const int d = codeByte(ip, 1);
    const int target = ByteOf(ip) + d;
    if (target < 0 || target > 0xFF) {
        fault(kJumpBeyondMemory);
        return;
    }
    advanceIp(ip, d);
}

// ---- The stack: it grows downward from BF; SP addresses the next free cell ----------------------

void Machine::decreaseSp() {
    if (ByteOf(reg_[SP]) > 0x00)
        setRegister(SP, reg_[SP] - 1, false);
    else
        fault(kStackOverflow); // SP stays at 00
}

void Machine::push(int value) {
    // The value lands in the cell even when the stack is full.
    writeRam(ByteOf(reg_[SP]), value);
    decreaseSp();
}

bool Machine::popAllowed() {
    if (ByteOf(reg_[SP]) < 0xBF) return true;
    fault(kStackUnderflow);
    return false;
}

int16_t Machine::pop() {
    setRegister(SP, reg_[SP] + 1, false);
    return readRam(ByteOf(reg_[SP]));
}

void Machine::pushRegister(int16_t& ip) {
    const int r = codeByte(ip, 1);
    if (IsValidRegister(r))
        push(reg_[static_cast<size_t>(ByteOf(r))]);
    else
        fault(kInvalidRegister);
    advanceIp(ip, 2); // also after a fault
}

void Machine::popRegister(int16_t& ip) {
    if (popAllowed()) {
        const int16_t value = pop();
        const int r = codeByte(ip, 1);
        if (IsValidRegister(r))
            setRegister(ByteOf(r), value, false);
        else
            fault(kInvalidRegister); // SP has already moved up
    }
    advanceIp(ip, 2);
}

void Machine::pushFlags(int16_t& ip) {
    push(reg_[SR]);
    advanceIp(ip, 1);
}

void Machine::popFlags(int16_t& ip) {
    // The whole byte becomes SR, bits outside I, S, O and Z included.
    if (popAllowed()) setRegister(SR, pop(), false);
    advanceIp(ip, 1);
}

// ---- Calls and interrupts through vector cells ------------------------------------------------------

void Machine::call(int16_t& ip) {
    writeRam(ByteOf(reg_[SP]), ip + 2);
    jumpUnsigned(ip, codeByte(ip, 1));
    decreaseSp(); // the jump has already happened when the stack is full
}

void Machine::returnFromCall(int16_t& ip) {
    if (!popAllowed()) {
        advanceIp(ip, 1);
        return;
    }
    jumpUnsigned(ip, pop());
}

void Machine::softwareInterrupt(int16_t& ip) {
    writeRam(ByteOf(reg_[SP]), ip + 2);
    jumpUnsigned(ip, ByteOf(readRam(ByteOf(codeByte(ip, 1)))));
    decreaseSp();
}

void Machine::setInterruptFlag(int16_t& ip, bool on) {
    setRegister(SR, on ? (reg_[SR] | kFlagI) : (reg_[SR] & 0xEF), false);
    advanceIp(ip, 1);
}

InterruptResult Machine::hardwareInterrupt() {
    // Taken only during a continuous run with I set; single-stepping never sees it.
    if (!running_ || (reg_[SR] & kFlagI) == 0) return InterruptResult::NotTaken;
    if (journal_) openJournal();
    result_ = StepResult::Executed;
    // The return address is the instruction that would have run next.
    writeRam(ByteOf(reg_[SP]), reg_[IP]);
    jumpUnsigned(reg_[IP], ByteOf(readRam(0x02)));
    decreaseSp();
    return result_ == StepResult::Error ? InterruptResult::TakenWithFault : InterruptResult::Taken;
}

// ---- Ports 00..0F: all data goes through AL; flags never change ---------------------------------------

// The port byte, or -1 after the error stop for a port above 0F.
int Machine::portOrFault(int16_t ip) {
    const int port = ByteOf(codeByte(ip, 1));
    if (port <= 0x0F) return port;
    fault(kBadPort);
    return -1;
}

void Machine::in(const Key* key, int16_t& ip) {
    const int port = portOrFault(ip);
    if (port == 0x00) {
        // The keyboard. Nothing happens until a key is given: the caller waits for one and steps again.
        if (key == nullptr) {
            result_ = StepResult::WaitsForKey;
            return;
        }
        if (key->code)
            setRegister(AL, *key->code, false);
        else
            endRun(); // Esc ends the run; AL stays
    } else if (port > 0x00) {
        const int value = bus_->readPort(port);
        if (value >= 0) setRegister(AL, value, false);
    }
    advanceIp(ip, 2); // also after a port fault
}

void Machine::out(int16_t& ip) {
    const int port = portOrFault(ip);
    // At the field's edge the snake ends the run after this instruction.
    if (port >= 0 && !bus_->writePort(port, static_cast<uint8_t>(ByteOf(reg_[AL])))) endRun();
    advanceIp(ip, 2);
}

} // namespace ferrule
