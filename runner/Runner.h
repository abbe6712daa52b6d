#pragma once
// The one runner: a machine with its devices and the assembler that gives it programs. Every caller
// (the workbench's clock and Step button, the batch tool, the lab checks, the fuzzers and the
// benchmarks) steps the machine through step(), which also does what an instruction's end asks: an
// error stop, the register lines, the current instruction. What a step did is handed out as values
// (registers and RAM through machine(), status(), highlights(), takeChanges(), the device models);
// a RunnerDisplay, if one is attached, is told only what must be shown at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Assembler.h"
#include "devices/DeviceModels.h"
#include "machine/Machine.h"
#include "runner/RunnerDisplay.h"
#include "runner/RunnerStatus.h"
#include "runner/StepHistory.h"

namespace ferrule {

// One byte written with OUT.
struct PortOutput {
    int port;
    uint8_t byte;
    friend bool operator==(const PortOutput&, const PortOutput&) = default;
};

class Runner : private MachineBus, private AssemblyListener {
public:
    explicit Runner(RunnerDisplay* display = nullptr);
    // A runner with the devices of a table of its own (a test's list of devices).
    explicit Runner(const DeviceTable& devices, RunnerDisplay* display = nullptr);
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() override = default;

    void setDisplay(RunnerDisplay* display) {
        display_ = display;
        (void)machine_.takeWrittenRegisters(); // a new display starts from what it is shown next
    }

    [[nodiscard]] Machine& machine() { return machine_; }
    [[nodiscard]] const Machine& machine() const { return machine_; }
    [[nodiscard]] Assembler& assembler() { return assembler_; }
    [[nodiscard]] const Assembler& assembler() const { return assembler_; }
    [[nodiscard]] DeviceBank& devices() { return devices_; }
    [[nodiscard]] const DeviceBank& devices() const { return devices_; }
    // Where each cell came from in the source, as the last assembly placed it.
    [[nodiscard]] const SourceMap& sourceMap() const { return assembler_.sourceMap(); }
    // The span of a cell's source text, none once the CPU wrote the cell; and the text the RAM
    // window's source view shows for it.
    [[nodiscard]] SourceSpan cellSpan(int address) const { return sourceMap().spanOf(machine_, address); }
    [[nodiscard]] std::string cellText(int address) const { return sourceMap().textOf(machine_, address); }

    // ---- Programs ----------------------------------------------------------------------------
    // The Assemble command on the bytes of the saved source: every token and cell discarded, the
    // registers reset, then "Nothing to assemble." when the editor holds no line, else the
    // assembler's stages; on success the program is loaded and sourceChanged cleared.
    bool assemble(std::string_view fileBytes, size_t editorLength);
    void clearProgram(); // every token and cell gone (New, closing, a file that cannot be read)
    // Puts the runner back as a new runner stands that has just assembled the same source, for
    // another run of the program without assembling it again: the cells as assembled, the registers
    // reset, the devices as new, the status line and the list file as the assembly left them. Only
    // after a successful assembly.
    void restartProgram();
    [[nodiscard]] bool hasProgram() const { return assembler_.hasTokens(); }
    // The source text differs from what was last assembled.
    [[nodiscard]] bool sourceChanged() const { return sourceChanged_; }
    // A change of the source also ends the history: its steps belong to the program assembled before.
    void setSourceChanged(bool changed) {
        sourceChanged_ = changed;
        if (changed) clearHistory();
    }

    // ---- Running -----------------------------------------------------------------------------
    // One instruction; nothing runs in the error state (Error without a new fault) or at IN 00
    // without a key (WaitsForKey).
    StepResult step() {
        if (!machine_.noError()) return StepResult::Error;
        if (history_) return recordedStep(nullptr);
        lastOutput_.reset();
        highlights_ = 0;
        const StepResult result = machine_.step();
        // Without a display an executed instruction asks for nothing more: no lines to rewrite, and
        // the current instruction's status is built when status() is asked for (the last-shown IP is
        // a display's bookkeeping).
        if (display_ == nullptr && result == StepResult::Executed) {
            instructionStale_ = true;
            return result;
        }
        return finishStep(result);
    }
    StepResult stepWithKey(std::optional<uint8_t> key); // nullopt is Esc
    // Steps while each one ends Executed, at most count of them; executed counts the steps taken.
    // Returns the last step's result (Executed when count steps ran).
    StepResult run(uint64_t count, uint64_t& executed);
    // A tick of the hardware timer: the interrupt when running with I set, then the current
    // instruction.
    InterruptResult timerInterrupt();
    void stopRun(); // running ends; the editor goes back to editing
    void resetRegisters();
    void setRegister(int index, int raw, bool setFlags);
    // Selects the instruction at IP and names it on the status line (an Instruction or Halted
    // status; after an error stop only the span moves).
    void showCurrentInstruction();
    [[nodiscard]] int16_t lastShownIP() const { return lastShownIP_; }
    void setLastShownIP(int16_t ip) { lastShownIP_ = ip; }
    // The OUT of the last step, if it made one.
    [[nodiscard]] const std::optional<PortOutput>& lastOutput() const { return lastOutput_; }
    // Every OUT from now on is appended here (null: none are kept).
    void setOutputLog(std::vector<PortOutput>* log) { outputLog_ = log; }

    // ---- Step back ---------------------------------------------------------------------------
    // With a history attached, every step that changes something and every interrupt taken is kept
    // there; an assembly, a reset of the registers, a new program and a change of the source clear
    // it. Without one (the batch tool) a step keeps nothing.
    void setHistory(StepHistory* history);
    [[nodiscard]] StepHistory* history() const { return history_; }
    void clearHistory() {
        if (history_) history_->clear();
    }
    // Takes back the newest entry of the history: registers, RAM, the run state, the device it wrote
    // to, the last-shown IP, the status with its span, the highlighted registers and the list file.
    // The machine then stands still, whether or not it was running.
    StepBack stepBack();

    // ---- Status line -------------------------------------------------------------------------
    // A message of this kind (cut to 255 characters); the span stays where it is.
    void showStatus(StatusKind kind, const std::string& text);
    // The status line as a value: its kind, its text and the span the editor selects with it.
    [[nodiscard]] const RunnerStatus& status() const {
        if (instructionStale_) refreshInstructionStatus();
        return status_;
    }
    [[nodiscard]] const std::string& statusText() const { return status().text; }
    [[nodiscard]] std::string statusCaption() const { return StatusCaption(status().text); }
    // The registers the last step (or a register set by hand since) wrote: the lines a display
    // highlights. Kept up to date while a display or a history is attached.
    [[nodiscard]] uint8_t highlights() const { return highlights_; }
    // What changed since the last call: registers, RAM cells, devices, the status line.
    [[nodiscard]] RunnerChanges takeChanges();
    // The text a current-instruction status shows without an editor: the assembled source's text.
    [[nodiscard]] std::string sourceTextOf(SourceSpan span) const { return assembler_.sourceTextOf(span); }

private:
    StepResult finishStep(StepResult result);
    StepResult recordedStep(const std::optional<uint8_t>* key);
    [[nodiscard]] StepRecord openRecord() const;
    void keepRecord(StepRecord&& record);
    void setStatus(StatusKind kind, std::string_view text, std::optional<SourceSpan> span);
    void showInstruction(bool haltRan); // haltRan: the step just finished was a HALT
    void refreshInstructionStatus() const;
    void cpuFault();
    void errorStop(const std::string& message, const std::optional<SourceSpan>& token);
    void publishRegisters() {
        const uint8_t written = machine_.takeWrittenRegisters();
        highlights_ = static_cast<uint8_t>(highlights_ | written);
        changes_.registers = static_cast<uint8_t>(changes_.registers | written);
        if (display_ && written) display_->registersWritten(written);
    }

    // MachineBus: the devices on the ports and the windows they show.
    int readPort(int port) override;
    bool writePort(int port, uint8_t byte) override;
    void screenWritten() override;
    void closePeripherals() override;
    // AssemblyListener: the assembler's stages and errors on the status line and in the editor.
    void stageReached(const std::string& text) override;
    void failed(const std::string& message, const SourceSpan* token) override;
    void selectSource(SourceSpan span) override;
    void blockReadError() override;
    void listChanged() override;

    RunnerDisplay* display_;
    Machine machine_;
    Assembler assembler_;
    DeviceBank devices_;
    bool sourceChanged_ = true;
    mutable int16_t lastShownIP_ = 0; // status() brings it up to date as it builds the status
    std::optional<PortOutput> lastOutput_;
    std::vector<PortOutput>* outputLog_ = nullptr;
    StepHistory* history_ = nullptr;
    MachineJournal journal_;          // the machine's record of the step under way
    StepRecord* recording_ = nullptr; // the history entry of the step under way
    // The status line; status() brings an Instruction status up to date after steps without a
    // display, which leave it to be built when asked for.
    mutable RunnerStatus status_;
    mutable bool instructionStale_ = false;
    uint8_t highlights_ = 0;
    mutable RunnerChanges changes_;
    // What the last successful assembly left, for restartProgram.
    struct Assembled {
        RunnerStatus status;
        uint8_t highlights = 0;
        size_t listLines = 0;
    } assembled_;
};

} // namespace ferrule
