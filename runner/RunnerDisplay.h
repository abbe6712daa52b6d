#pragma once
// What the runner pushes to the windows that show the machine: only what must be shown while the
// runner works (an assembly's stages, a run's steps) or asks for a window or a box. Everything a
// display shows can also be read from the runner as a value (Runner::status, highlights,
// takeChanges). Every call has a do-nothing default, so the batch tool, the lab checks and the tests
// implement only what they watch; the workbench implements it once with Qt.

#include <cstdint>

#include "devices/DeviceModels.h"
#include "machine/Machine.h"
#include "machine/SourceMap.h"
#include "runner/RunnerStatus.h"

namespace ferrule {

class RunnerDisplay {
public:
    virtual ~RunnerDisplay() = default;
    // Registers were written (one bit per register index): rewrite their lines from the machine and
    // highlight them.
    virtual void registersWritten(uint8_t /*mask*/) {}
    // The status line changed (Runner::status): an Instruction or Halted status also selects its
    // span. The display builds the caption when it shows it, so a run that shows nothing builds none.
    virtual void showStatus(const RunnerStatus& /*status*/) {}
    // Select characters of the saved source (positions count CR LF as two characters) without a
    // new status: the status span moved (an error's token, the instruction after an error stop).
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
    // A step back put the machine, the status and the highlights back: show every register line, the
    // status with its selection and the highlighted lines (Runner::highlights) anew from the runner.
    virtual void stepTakenBack() {}
    // A step back put a device model back as it was: its window draws itself anew from the model.
    virtual void deviceRestored(DeviceId /*id*/) {}
};

} // namespace ferrule
