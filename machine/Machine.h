#pragma once
// The simulated computer: seven registers, 256 RAM cells and the CPU that executes one instruction
// at a time. It reaches the ports, the screen memory's window and CLO only through MachineBus, the
// interface it owns, so the same machine runs in the workbench, the batch tool and the tests.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/MachineBus.h"

namespace ferrule {

enum class Alu : int;
enum class Unary : int;
struct MachineJournal;

// Register indices; 0..3 are also the register codes of machine code.
enum Reg : int { AL = 0, BL = 1, CL = 2, DL = 3, IP = 4, SP = 5, SR = 6 };
inline constexpr int kRegisterCount = 7;

// Flags in SR.
inline constexpr int16_t kFlagI = 0x10;
inline constexpr int16_t kFlagS = 0x08;
inline constexpr int16_t kFlagO = 0x04;
inline constexpr int16_t kFlagZ = 0x02;

inline constexpr int kScreenStart = 0xC0;          // the VDU's memory, C0..FF
inline constexpr int16_t kEmptyStack = 0xBF - 256; // SP after a reset, held as a signed byte

enum class CellState : uint8_t {
    Empty,      // no program has filled the cell; views draw nothing for it
    Assembled,  // holds a byte the assembler generated
    Unresolved, // a jump's displacement that a failed assembly never resolved (shown as "??")
    Written,    // the CPU stored into it; it no longer shows source text
};

// One cell as the assembler hands it to the machine; where its byte came from in the source is the
// assembler's SourceMap (machine/SourceMap.h).
struct CellImage {
    CellState state = CellState::Empty;
    int16_t value = 0;
};
using ProgramImage = std::array<CellImage, 256>;

// What one step did.
enum class StepResult : uint8_t {
    Executed,     // the instruction ran and the machine may go on
    Halted,       // HALT or END: the run has stopped and IP stays on it
    Error,        // a fault stopped the program (faultMessage); also when nothing could run
    DivideByZero, // DIV or MOD by zero: the run has stopped, IP stays on the division
    Stopped,      // the run ended without a fault: the snake met the edge, or Esc answered IN 00
    WaitsForKey,  // the instruction is IN 00 and no key was given: nothing executed
};

// A stretch of steps: step() is called while each one ends Executed, at most count times. executed
// counts the steps taken (the one that ended otherwise included, a WaitsForKey not); the last step's
// result is returned (Executed for an empty stretch).
template <class Step>
StepResult StepStretch(uint64_t count, uint64_t& executed, Step&& step) {
    uint64_t done = 0;
    StepResult result = StepResult::Executed;
    while (done < count) {
        result = step();
        if (result == StepResult::WaitsForKey) break;
        ++done;
        if (result != StepResult::Executed) break;
    }
    executed = done;
    return result;
}

enum class InterruptResult : uint8_t { NotTaken, Taken, TakenWithFault };

class Machine {
public:
    explicit Machine(MachineBus* bus = nullptr);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void setBus(MachineBus* bus);
    // While a journal is attached, every step and every interrupt taken first writes into it what
    // it is about to change (machine/MachineJournal.h); restore takes such a step back. Without a
    // journal a step pays one pointer test for it.
    void setJournal(MachineJournal* journal) { journal_ = journal; }
    void restore(const MachineJournal& journal);

    // ---- Registers -------------------------------------------------------------------------
    [[nodiscard]] int16_t reg(int index) const { return reg_[static_cast<size_t>(index)]; }
    [[nodiscard]] const std::array<int16_t, kRegisterCount>& registers() const { return reg_; }
    [[nodiscard]] int ip() const { return reg_[IP] & 0xFF; } // IP's address, 0..255
    [[nodiscard]] int sp() const { return reg_[SP] & 0xFF; }
    // The one register setter: wraps the value to a byte and, with setFlags, computes Z, S and O
    // from the unwrapped value, keeping only I of the old flags.
    void setRegister(int index, int raw, bool setFlags) {
        const auto value = static_cast<int16_t>(raw); // registers are signed 16-bit
        if (setFlags) {
            // From the unwrapped value: exactly 0 gives Z, outside -128..127 gives O, and S follows
            // bit 7 (the sign of the wrapped byte). I is kept, every other bit cleared.
            reg_[SR] =
                static_cast<int16_t>((reg_[SR] & kFlagI) | (value == 0 ? kFlagZ : 0) |
                                     (value < -128 || value > 127 ? kFlagO : 0) | ((value & 0x80) != 0 ? kFlagS : 0));
            written_[SR] = true;
        }
        // The value becomes its low 8 bits read as a signed byte (a byte value stays as it is).
        reg_[static_cast<size_t>(index)] = static_cast<int8_t>(value & 0xFF);
        written_[static_cast<size_t>(index)] = true;
    }
    // Loads a register exactly as given (the IP normalisation after a transfer, tests, restores).
    void loadRegister(int index, int16_t value);
    void resetRegisters(); // AL, BL, CL, DL, IP := 0, then SR := 0, then SP := BF
    // The registers written since the last call, one bit per register index.
    [[nodiscard]] uint8_t takeWrittenRegisters() {
        uint8_t mask = 0;
        for (size_t i = 0; i < written_.size(); ++i)
            if (written_[i]) mask = static_cast<uint8_t>(mask | (1u << i));
        written_.fill(false);
        return mask;
    }

    // ---- RAM ---------------------------------------------------------------------------------
    [[nodiscard]] int16_t readRam(int address) const { return cells_[static_cast<size_t>(address & 0xFF)]; }
    [[nodiscard]] CellState cellState(int address) const { return states_[static_cast<size_t>(address & 0xFF)]; }
    [[nodiscard]] std::string cellHex(int address) const; // two digits, "??" for an unresolved jump
    // The CPU's store: the value exactly as given, the cell Written; C0..FF shows the VDU.
    void writeRam(int address, int value);
    // The cells the CPU stored into since the last call.
    [[nodiscard]] std::bitset<256> takeWrittenCells();
    void loadProgram(const ProgramImage& image);
    void setCell(int address, const CellImage& cell); // one cell as a loader places it
    void clearRam();                                  // every cell empty

    // ---- Run state ---------------------------------------------------------------------------
    [[nodiscard]] bool running() const { return running_; }
    void setRunning(bool running) { running_ = running; }
    // False after a failed assembly or an error stop: nothing executes until the next program.
    [[nodiscard]] bool noError() const { return noError_; }
    void setNoError(bool noError) { noError_ = noError; }
    // The message of the last fault; read it after a step or interrupt that ended in an error.
    [[nodiscard]] const char* faultMessage() const { return fault_ ? fault_ : ""; }

    // ---- Execution ---------------------------------------------------------------------------
    // True when the instruction at IP is IN 00 and fits in RAM: stepping it needs a key.
    [[nodiscard]] bool nextReadsKeyboard() const;
    StepResult step() { return execute(nullptr); }       // WaitsForKey at IN 00
    StepResult stepWithKey(std::optional<uint8_t> key) { // an IN 00 takes this key; nullopt is Esc
        const Key k{key};
        return execute(&k);
    }
    // Steps while each one ends Executed, at most count of them; executed counts the steps taken
    // (the one that ended otherwise included, a WaitsForKey not). Returns the last step's result;
    // after an error stop nothing runs and the result is Error.
    StepResult run(uint64_t count, uint64_t& executed);
    // One tick of the hardware timer: taken only while running with I set. The return address is
    // the instruction that would have run next; the vector is cell 02.
    InterruptResult hardwareInterrupt();

private:
    struct Key {
        std::optional<uint8_t> code;
    };
    StepResult execute(const Key* key);
    bool executeOne(const Key* key, int16_t& ip); // one instruction, false when it did not go on
    StepResult runJournalled(uint64_t count, uint64_t& executed);
    StepResult executeStretch(uint64_t count, uint64_t& executed); // count at least 1, no journal
    // Byte k of the instruction at the held IP ip; the fetch has made sure it lies in RAM.
    [[nodiscard]] int16_t codeByte(int16_t ip, int k) const { return cells_[static_cast<size_t>((ip & 0xFF) + k)]; }
    bool fault(const char* message); // false, for the groups to return
    bool halt();
    void endRun();
    void openJournal(); // the state at the start of a step, and no stores yet
    void journalStore(size_t address);
    // IP := IP + n, wrapped as the register setter wraps: an unsigned IP comes back to its signed form.
    void advanceIp(int16_t& ip, int n) {
        ip = static_cast<int8_t>((ip + n) & 0xFF);
        written_[IP] = true;
    }
    void jumpUnsigned(int16_t& ip, int target); // IP := target, held as 0..255

    // Instruction groups; each runs only after the fetch has checked that the whole instruction lies
    // in RAM. A group returns false when the instruction ended otherwise than Executed, and says how
    // in result_.
    template <Alu kOp, bool kRegisterForm>
    bool arithmetic(int16_t& ip);
    template <Unary kOp>
    bool unary(int16_t& ip);
    bool moveNumber(int16_t& ip);
    bool moveFromAddress(int16_t& ip);
    bool moveToAddress(int16_t& ip);
    bool moveFromRegisterAddress(int16_t& ip);
    bool moveToRegisterAddress(int16_t& ip);
    bool compare(int16_t& ip, bool withRegister, bool withAddress);
    bool jumpIf(int16_t& ip, bool taken);
    bool decreaseSp();
    bool push(int value);
    bool popAllowed();
    int16_t pop();
    bool pushRegister(int16_t& ip);
    bool popRegister(int16_t& ip);
    bool pushFlags(int16_t& ip);
    bool popFlags(int16_t& ip);
    bool call(int16_t& ip);
    bool returnFromCall(int16_t& ip);
    bool softwareInterrupt(int16_t& ip);
    void setInterruptFlag(int16_t& ip, bool on);
    bool in(const Key* key, int16_t& ip);
    bool out(int16_t& ip);
    int portOrFault(int16_t ip);

    MachineBus idleBus_; // answers for a machine without devices
    MachineBus* bus_;
    MachineJournal* journal_ = nullptr;
    std::array<int16_t, kRegisterCount> reg_{};
    std::array<int16_t, 256> cells_{};
    std::array<CellState, 256> states_{};
    bool running_ = false;
    bool noError_ = false;
    // A flag per register written since takeWrittenRegisters: plain stores, so that the writes of
    // one step never wait for those of the step before.
    std::array<bool, kRegisterCount> written_{};
    std::array<bool, 256> cellsWritten_{};     // likewise a flag per cell stored into since takeWrittenCells
    StepResult result_ = StepResult::Executed; // of the step under way
    const char* fault_ = nullptr;
};

} // namespace ferrule
