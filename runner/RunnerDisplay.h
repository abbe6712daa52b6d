#pragma once
// What the runner tells the windows that show the machine. Every call has a do-nothing default, so
// the batch tool, the lab checks and the tests implement only what they watch; the workbench
// implements it once with Qt.

#include <cstdint>
#include <string>

#include "devices/DeviceModels.h"
#include "machine/Machine.h"

namespace ferrule {

enum class StatusColour { Red, Green, Yellow, Black, ButtonFace };

// What the status line shows for the instruction at IP.
enum class InstructionStatus : uint8_t {
    None,       // nothing new (the program is in its error state)
    Halted,     // "END  Program has halted." in red on yellow
    SourceText, // the instruction's source text, as the editor now selects it, black on button face
};

// What a display shows beyond the machine, kept with each step of the history so that a step back
// shows it as it was: the status line, the selection and the highlighted register lines. The
// display fills it and reads it back; the runner only keeps it.
struct DisplayState {
    // The status line: its caption and colours, or the current instruction's status still to be
    // built from the selection (instruction true).
    std::string statusCaption;
    StatusColour statusBack = StatusColour::ButtonFace, statusFore = StatusColour::Black;
    bool instruction = false;
    InstructionStatus instructionStatus = InstructionStatus::None;
    int selectionAnchor = 0, selectionPosition = 0; // in the display's own positions
    uint8_t highlights = 0;                         // register lines highlighted, one bit per index
    friend bool operator==(const DisplayState&, const DisplayState&) = default;
};

class RunnerDisplay {
public:
    virtual ~RunnerDisplay() = default;
    // Registers were written (one bit per register index): rewrite their lines from the machine and
    // highlight them.
    virtual void registersWritten(uint8_t /*mask*/) {}
    // The status line: caption is the shown text (leading blank, shortened to 76 characters).
    virtual void showStatus(const std::string& /*caption*/, StatusColour /*back*/, StatusColour /*fore*/) {}
    // The next instruction has source text: select it and show what status says. The display builds
    // the text when it shows it, so a run that shows nothing builds none.
    virtual void showCurrentInstruction(SourceSpan /*span*/, InstructionStatus /*status*/) {}
    // Select characters of the saved source (positions count CR LF as two characters).
    virtual void selectSource(SourceSpan /*span*/) {}
    // An error stop: switch to the "So&urce" page and focus the source editor.
    virtual void showSourcePage() {}
    // The run has ended through a stop: the source editor goes back to editing.
    virtual void runStopped() {}
    // Show a device's window (with the one-at-a-time rule), or close them all (CLO).
    virtual void showDevice(DeviceId /*id*/) {}
    virtual void closeDevices() {}
    // A device model changed and its window must redraw from it.
    virtual void deviceChanged(DeviceId /*id*/) {}
    // DIV or MOD by zero: a modal error box "Divide by zero error." with OK.
    virtual void divideByZero() {}
    // The system's warning beep.
    virtual void beep() {}
    // The tokenizer read fewer bytes than the editor holds: modal error box "Block read error".
    virtual void blockReadError() {}
    // The list file changed (assembly, patches, error lines).
    virtual void listChanged() {}
    // The history: what the display shows now, and showing a kept state again after a step back.
    [[nodiscard]] virtual DisplayState displayState() const { return {}; }
    virtual void restoreDisplayState(const DisplayState& /*state*/) {}
    // A step back put a device model back as it was: its window draws itself anew from the model.
    virtual void deviceRestored(DeviceId /*id*/) {}
};

} // namespace ferrule
