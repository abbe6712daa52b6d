// One instruction of the simulated CPU: the fetch, the fit-in-RAM check, the dispatch on the
// instruction table's groups, and the groups themselves: arithmetic and logic, single-register
// operations, moves, compares, jumps, the stack, calls and interrupts, and the ports. They live in
// one file so that the compiler can fold the small groups into the dispatch.

#include <array>
#include <iterator>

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

// Each group's work on the held IP, in the order of ExecGroup (after Unnamed): true when the
// instruction goes on, false when it ended otherwise than Executed (result_ says how). A group that
// reaches the bus stores IP into its register first, so the bus sees IP on the instruction. Both
// dispatches below are built from this one list.
// clang-format off
#define FERRULE_GROUP_WORK(X)                                                                              \
    X(Halt, halt()) /* IP stays: every later step halts again */                                           \
    X(AddRegister, arithmetic<Alu::Add, true>(ip))                                                         \
    X(SubtractRegister, arithmetic<Alu::Subtract, true>(ip))                                               \
    X(MultiplyRegister, arithmetic<Alu::Multiply, true>(ip))                                               \
    X(DivideRegister, arithmetic<Alu::Divide, true>(ip))                                                   \
    X(ModuloRegister, arithmetic<Alu::Modulo, true>(ip))                                                   \
    X(AndRegister, arithmetic<Alu::And, true>(ip))                                                         \
    X(OrRegister, arithmetic<Alu::Or, true>(ip))                                                           \
    X(XorRegister, arithmetic<Alu::Xor, true>(ip))                                                         \
    X(AddNumber, arithmetic<Alu::Add, false>(ip))                                                          \
    X(SubtractNumber, arithmetic<Alu::Subtract, false>(ip))                                                \
    X(MultiplyNumber, arithmetic<Alu::Multiply, false>(ip))                                                \
    X(DivideNumber, arithmetic<Alu::Divide, false>(ip))                                                    \
    X(ModuloNumber, arithmetic<Alu::Modulo, false>(ip))                                                    \
    X(AndNumber, arithmetic<Alu::And, false>(ip))                                                          \
    X(OrNumber, arithmetic<Alu::Or, false>(ip))                                                            \
    X(XorNumber, arithmetic<Alu::Xor, false>(ip))                                                          \
    X(Increment, unary<Unary::Increment>(ip))                                                              \
    X(Decrement, unary<Unary::Decrement>(ip))                                                              \
    X(Not, unary<Unary::Not>(ip))                                                                          \
    X(RotateLeft, unary<Unary::RotateLeft>(ip))                                                            \
    X(RotateRight, unary<Unary::RotateRight>(ip))                                                          \
    X(ShiftLeft, unary<Unary::ShiftLeft>(ip))                                                              \
    X(ShiftRight, unary<Unary::ShiftRight>(ip))                                                            \
    X(Jump, jumpIf(ip, true))                                                                              \
    X(JumpIfZero, jumpIf(ip, (reg_[SR] & kFlagZ) != 0))                                                    \
    X(JumpIfNotZero, jumpIf(ip, (reg_[SR] & kFlagZ) == 0))                                                 \
    X(JumpIfSign, jumpIf(ip, (reg_[SR] & kFlagS) != 0))                                                    \
    X(JumpIfNotSign, jumpIf(ip, (reg_[SR] & kFlagS) == 0))                                                 \
    X(JumpIfOverflow, jumpIf(ip, (reg_[SR] & kFlagO) != 0))                                                \
    X(JumpIfNotOverflow, jumpIf(ip, (reg_[SR] & kFlagO) == 0))                                             \
    X(Call, (reg_[IP] = ip, call(ip)))                                                                     \
    X(Return, returnFromCall(ip)) /* RET and IRET alike */                                                 \
    X(SoftwareInterrupt, (reg_[IP] = ip, softwareInterrupt(ip)))                                           \
    X(MoveNumber, moveNumber(ip))                                                                          \
    X(MoveFromAddress, moveFromAddress(ip))                                                                \
    X(MoveToAddress, (reg_[IP] = ip, moveToAddress(ip)))                                                   \
    X(MoveFromRegisterAddress, moveFromRegisterAddress(ip))                                                \
    X(MoveToRegisterAddress, (reg_[IP] = ip, moveToRegisterAddress(ip)))                                   \
    X(CompareRegister, compare(ip, true, false))                                                           \
    X(CompareNumber, compare(ip, false, false))                                                            \
    X(CompareAddress, compare(ip, false, true))                                                            \
    X(PushRegister, (reg_[IP] = ip, pushRegister(ip)))                                                     \
    X(PopRegister, popRegister(ip))                                                                        \
    X(PushFlags, (reg_[IP] = ip, pushFlags(ip)))                                                           \
    X(PopFlags, popFlags(ip))                                                                              \
    X(In, (reg_[IP] = ip, in(key, ip)))                                                                    \
    X(Out, (reg_[IP] = ip, out(ip)))                                                                       \
    X(SetInterrupts, (setInterruptFlag(ip, true), true))                                                   \
    X(ClearInterrupts, (setInterruptFlag(ip, false), true))                                                \
    X(ClosePeripherals, (reg_[IP] = ip, bus_->closePeripherals(), advanceIp(ip, 1), true))                 \
    X(NoOperation, (advanceIp(ip, 1), true))
// clang-format on

namespace {

#define FERRULE_GROUP_VALUE(name, ...) ExecGroup::name,
constexpr ExecGroup kGroupOrder[] = {ExecGroup::Unnamed, FERRULE_GROUP_WORK(FERRULE_GROUP_VALUE)};
#undef FERRULE_GROUP_VALUE

constexpr bool GroupsInEnumOrder() {
    for (size_t i = 0; i < std::size(kGroupOrder); ++i)
        if (static_cast<size_t>(kGroupOrder[i]) != i) return false;
    return static_cast<size_t>(ExecGroup::NoOperation) + 1 == std::size(kGroupOrder);
}
static_assert(GroupsInEnumOrder(), "the dispatch lists every group once, in the order of ExecGroup");

// The length of a group's instructions: one constant per handler, the same in every row of it.
constexpr uint8_t GroupLength(ExecGroup group) {
    uint8_t length = 0;
    for (const auto& op : kOpcodes)
        if (op.group == group) {
            if (length != 0 && length != op.length) return 0;
            length = op.length;
        }
    return length;
}
constexpr bool EveryGroupHasOneLength() {
    for (size_t i = 1; i < std::size(kGroupOrder); ++i)
        if (GroupLength(kGroupOrder[i]) == 0) return false;
    return true;
}
static_assert(EveryGroupHasOneLength(), "the instructions of a group are all of one length");

// A group's length as a constant of the program: GroupLength called in a handler's test is an
// ordinary call that a compiler may leave as a walk over the whole table on every step (clang for
// the web build does), while a constant initialiser is always worked out once, when compiling.
template <ExecGroup kGroup>
inline constexpr uint8_t kGroupLength = GroupLength(kGroup);

} // namespace

// One instruction: its group through a switch, then the group's RAM check (the whole instruction and
// the address after it must lie in RAM, checked before any operand is read, so IP never advances
// past FF) and its work. Folded into each caller, so a single step takes one indirect jump; and every
// group is folded into it, so that the held IP never has its address taken by an out-of-line group:
// the web build would otherwise keep IP in memory, not in a local, for the whole stretch.
[[gnu::always_inline, gnu::flatten]] inline bool Machine::executeOne(const Key* key, int16_t& ip) {
    switch (kOpcodeByByte[static_cast<uint8_t>(codeByte(ip, 0) & 0xFF)].group) {
#define FERRULE_CASE(name, ...)                                                                                        \
    case ExecGroup::name:                                                                                              \
        if (ByteOf(ip) + (kGroupLength<ExecGroup::name>) > 0xFF) return fault(kBeyondMemory);                          \
        return __VA_ARGS__;
        FERRULE_GROUP_WORK(FERRULE_CASE)
#undef FERRULE_CASE
    case ExecGroup::Unnamed: break; // no row names the byte
    }
    return fault(kIllegalOpcode);
}

[[gnu::flatten]] StepResult Machine::execute(const Key* key) {
    if (!noError_) return StepResult::Error; // nothing runs until the next successful assembly
    if (journal_) openJournal();
    result_ = StepResult::Executed;
    int16_t ip = reg_[IP];
    (void)executeOne(key, ip);
    reg_[IP] = ip;
    return result_;
}

// Labels as values (GCC and Clang) give a stretch a handler per group, each with its own indirect
// jump to the next one, so the host predicts each instruction from the one before; other compilers
// (and the web build) run the stretch through the switch of single steps.
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__) && !defined(FERRULE_PORTABLE_DISPATCH)

// Runs up to count (at least 1) instructions while each one ends Executed, by StepStretch's rule.
// IP stays in a local for the whole stretch.
[[gnu::flatten]] StepResult Machine::executeStretch(uint64_t count, uint64_t& executed) {
    const Key* const key = nullptr; // a stretch never takes a key: IN 00 waits for one
    result_ = StepResult::Executed;
    uint64_t done = 0;
    int16_t ip = reg_[IP];

#define FERRULE_GROUP_LABEL(name, ...) &&Handle##name,
    static const void* const kGroupLabels[] = {&&HandleUnnamed, FERRULE_GROUP_WORK(FERRULE_GROUP_LABEL)};
#undef FERRULE_GROUP_LABEL
    // The handler of each opcode byte, an illegal byte's the fault's.
    static const std::array<const void*, 256> kHandlers = [](const void* const* groups) {
        std::array<const void*, 256> t{};
        for (size_t b = 0; b < t.size(); ++b) t[b] = groups[static_cast<size_t>(kOpcodeByByte[b].group)];
        return t;
    }(kGroupLabels);
#define FERRULE_DISPATCH() goto* kHandlers[static_cast<uint8_t>(codeByte(ip, 0) & 0xFF)]

    FERRULE_DISPATCH();
HandleUnnamed:
    fault(kIllegalOpcode);
    goto Ended;
BeyondMemory:
    fault(kBeyondMemory);
    goto Ended;

#define FERRULE_HANDLER(name, ...)                                                                                     \
    Handle##name : if (ByteOf(ip) + (kGroupLength<ExecGroup::name>) > 0xFF) goto BeyondMemory;                         \
    if (!(__VA_ARGS__)) goto Ended;                                                                                    \
    goto Next;
    FERRULE_GROUP_WORK(FERRULE_HANDLER)
#undef FERRULE_HANDLER

Next:
    if (++done < count) FERRULE_DISPATCH();
    reg_[IP] = ip;
    executed = done;
    return StepResult::Executed;
Ended:
    if (result_ != StepResult::WaitsForKey) ++done;
    reg_[IP] = ip;
    executed = done;
    return result_;
#undef FERRULE_DISPATCH
}

#else

[[gnu::flatten]] StepResult Machine::executeStretch(uint64_t count, uint64_t& executed) {
    int16_t ip = reg_[IP];
    const StepResult result = StepStretch(count, executed, [&] {
        result_ = StepResult::Executed;
        (void)executeOne(nullptr, ip);
        return result_;
    });
    reg_[IP] = ip;
    return result;
}

#endif

StepResult Machine::run(uint64_t count, uint64_t& executed) {
    executed = 0;
    if (!noError_) return StepResult::Error;
    if (journal_) return runJournalled(count, executed);
    if (count == 0) return StepResult::Executed;
    return executeStretch(count, executed);
}

// Step by step, each opening the journal: it then holds the last step of the stretch. Kept out of
// run(), so that the stretch without a journal stays as lean as before.
[[gnu::noinline]] StepResult Machine::runJournalled(uint64_t count, uint64_t& executed) {
    return StepStretch(count, executed, [this] { return step(); });
}

// The cell as it stood before a store, for the journal; out of line, so that a store without a
// journal costs no more than the pointer test.
[[gnu::noinline, gnu::cold]] void Machine::journalStore(size_t a) {
    journal_->cells.push_back({static_cast<uint8_t>(a), states_[a], cells_[a]});
}

// The CPU's store, defined beside the instructions that use it.
void Machine::writeRam(int address, int value) {
    const auto a = static_cast<size_t>(address & 0xFF);
    if (journal_) [[unlikely]]
        journalStore(a);
    cells_[a] = static_cast<int16_t>(value);
    cellsWritten_[a] = true;
    states_[a] = CellState::Written;
    if (a >= kScreenStart) bus_->screenWritten();
}

void Machine::jumpUnsigned(int16_t& ip, int target) {
    // After a transfer IP is held as its address 0..255; the display shows that held value.
    ip = static_cast<int16_t>(target & 0xFF);
    written_[IP] = true;
}

// HALT or END: the run stops and IP stays, so every later step halts again.
bool Machine::halt() {
    running_ = false;
    result_ = StepResult::Halted;
    return false;
}

// Ends a run without a fault and without a stop of the editor (the snake at the edge, Esc).
void Machine::endRun() {
    if (running_ && result_ == StepResult::Executed) result_ = StepResult::Stopped;
    running_ = false;
}

// ---- Arithmetic and logic ---------------------------------------------------------------------------

template <Alu kOp, bool kRegisterForm>
bool Machine::arithmetic(int16_t& ip) {
    const int d = codeByte(ip, 1);
    const int source = codeByte(ip, 2);
    // A bad register leaves IP on the instruction.
    if (!IsValidRegister(d) || (kRegisterForm && !IsValidRegister(source))) return fault(kInvalidRegister);
    const int x = reg_[static_cast<size_t>(ByteOf(d))];
    const int y = kRegisterForm ? reg_[static_cast<size_t>(ByteOf(source))] : source;
    if ((kOp == Alu::Divide || kOp == Alu::Modulo) && y == 0) {
        // Not an error stop: the program stays runnable and the next step meets the same division.
        running_ = false;
        result_ = StepResult::DivideByZero;
        return false;
    }
    setRegister(ByteOf(d), Apply<kOp>(x, y), true);
    advanceIp(ip, 3);
    return true;
}

template <Unary kOp>
bool Machine::unary(int16_t& ip) {
    const int d = codeByte(ip, 1);
    if (!IsValidRegister(d)) {
        fault(kInvalidRegister);
        advanceIp(ip, 2);
        return false;
    }
    setRegister(ByteOf(d), Apply<kOp>(reg_[static_cast<size_t>(ByteOf(d))]), true);
    advanceIp(ip, 2);
    return true;
}

// ---- Moves: flags never change ------------------------------------------------------------------------

bool Machine::moveNumber(int16_t& ip) { // MOV reg,number
    const int r = codeByte(ip, 1);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), codeByte(ip, 2), false);
    advanceIp(ip, 3);
    return true;
}

bool Machine::moveFromAddress(int16_t& ip) { // MOV reg,[address]
    const int r = codeByte(ip, 1);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), readRam(ByteOf(codeByte(ip, 2))), false);
    advanceIp(ip, 3);
    return true;
}

bool Machine::moveToAddress(int16_t& ip) { // MOV [address],reg: only the register byte is checked
    const int r = codeByte(ip, 2);
    if (!IsValidRegister(r)) return fault(kInvalidRegister);
    writeRam(ByteOf(codeByte(ip, 1)), reg_[static_cast<size_t>(ByteOf(r))]);
    advanceIp(ip, 3);
    return true;
}

bool Machine::moveFromRegisterAddress(int16_t& ip) { // MOV reg,[reg]
    const int r = codeByte(ip, 1), a = codeByte(ip, 2);
    if (!IsValidRegister(r) || !IsValidRegister(a)) return fault(kInvalidRegister);
    setRegister(ByteOf(r), readRam(ByteOf(reg_[static_cast<size_t>(ByteOf(a))])), false);
    advanceIp(ip, 3);
    return true;
}

bool Machine::moveToRegisterAddress(int16_t& ip) { // MOV [reg],reg
    const int a = codeByte(ip, 1), r = codeByte(ip, 2);
    if (!IsValidRegister(a) || !IsValidRegister(r)) return fault(kInvalidRegister);
    writeRam(ByteOf(reg_[static_cast<size_t>(ByteOf(a))]), reg_[static_cast<size_t>(ByteOf(r))]);
    advanceIp(ip, 3);
    return true;
}

// ---- Compares: SR only, through the register setter without flags --------------------------------------

bool Machine::compare(int16_t& ip, bool withRegister, bool withAddress) {
    const int r = codeByte(ip, 1);
    const int second = codeByte(ip, 2);
    const bool valid = IsValidRegister(r) && (!withRegister || IsValidRegister(second));
    if (!valid) {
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
    return valid;
}

// ---- Jumps --------------------------------------------------------------------------------------------

bool Machine::jumpIf(int16_t& ip, bool taken) {
    if (!taken) {
        advanceIp(ip, 2);
        return true;
    }
    // The displacement counts from the jump's own opcode byte.
    const int d = codeByte(ip, 1);
    const int target = ByteOf(ip) + d;
    if (target < 0 || target > 0xFF) return fault(kJumpBeyondMemory);
    advanceIp(ip, d);
    return true;
}

// ---- The stack: it grows downward from BF; SP addresses the next free cell ----------------------

bool Machine::decreaseSp() {
    if (ByteOf(reg_[SP]) == 0x00) return fault(kStackOverflow); // SP stays at 00
    setRegister(SP, reg_[SP] - 1, false);
    return true;
}

bool Machine::push(int value) {
    // The value lands in the cell even when the stack is full.
    writeRam(ByteOf(reg_[SP]), value);
    return decreaseSp();
}

bool Machine::popAllowed() {
    if (ByteOf(reg_[SP]) < 0xBF) return true;
    return fault(kStackUnderflow);
}

int16_t Machine::pop() {
    setRegister(SP, reg_[SP] + 1, false);
    return readRam(ByteOf(reg_[SP]));
}

bool Machine::pushRegister(int16_t& ip) {
    const int r = codeByte(ip, 1);
    const bool ok = IsValidRegister(r) ? push(reg_[static_cast<size_t>(ByteOf(r))]) : fault(kInvalidRegister);
    advanceIp(ip, 2); // also after a fault
    return ok;
}

bool Machine::popRegister(int16_t& ip) {
    bool ok = popAllowed();
    if (ok) {
        const int16_t value = pop();
        const int r = codeByte(ip, 1);
        if (IsValidRegister(r))
            setRegister(ByteOf(r), value, false);
        else
            ok = fault(kInvalidRegister); // SP has already moved up
    }
    advanceIp(ip, 2);
    return ok;
}

bool Machine::pushFlags(int16_t& ip) {
    const bool ok = push(reg_[SR]);
    advanceIp(ip, 1);
    return ok;
}

bool Machine::popFlags(int16_t& ip) {
    // The whole byte becomes SR, bits outside I, S, O and Z included.
    const bool ok = popAllowed();
    if (ok) setRegister(SR, pop(), false);
    advanceIp(ip, 1);
    return ok;
}

// ---- Calls and interrupts through vector cells ------------------------------------------------------

bool Machine::call(int16_t& ip) {
    writeRam(ByteOf(reg_[SP]), ip + 2);
    jumpUnsigned(ip, codeByte(ip, 1));
    return decreaseSp(); // the jump has already happened when the stack is full
}

bool Machine::returnFromCall(int16_t& ip) {
    if (!popAllowed()) {
        advanceIp(ip, 1);
        return false;
    }
    jumpUnsigned(ip, pop());
    return true;
}

bool Machine::softwareInterrupt(int16_t& ip) {
    writeRam(ByteOf(reg_[SP]), ip + 2);
    jumpUnsigned(ip, ByteOf(readRam(ByteOf(codeByte(ip, 1)))));
    return decreaseSp();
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

bool Machine::in(const Key* key, int16_t& ip) {
    const int port = portOrFault(ip);
    if (port == 0x00) {
        // The keyboard. Nothing happens until a key is given: the caller waits for one and steps again.
        if (key == nullptr) {
            result_ = StepResult::WaitsForKey;
            return false;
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
    return result_ == StepResult::Executed;
}

bool Machine::out(int16_t& ip) {
    const int port = portOrFault(ip);
    // At the field's edge the snake ends the run after this instruction.
    if (port >= 0 && !bus_->writePort(port, static_cast<uint8_t>(ByteOf(reg_[AL])))) endRun();
    advanceIp(ip, 2);
    return result_ == StepResult::Executed;
}

} // namespace ferrule
