#pragma once
// What the machine tells the outside world, and what it asks of it.
// Every call has a do-nothing default, so the batch tool and the tests implement only what they watch;
// the workbench implements it once with Qt.

#include <cstdint>
#include <optional>
#include <string>

namespace ferrule {

enum class StatusColour { Red, Green, Yellow, Black, ButtonFace };

// The windows that ShowPeripheral knows. The first six are the device windows, in the order in which
// the one-at-a-time option closes them.
enum class Peripheral { None, TrafficLights, SevenSegment, Stepper, Maze, Heater, Vdu, Ram };

class MachineDisplay {
public:
    virtual ~MachineDisplay() = default;

    // A register was written through SetRegister: rewrite its line from RegisterText(value) and
    // highlight it. index 0..6 = AL BL CL DL IP SP SR.
    virtual void registerChanged(int /*index*/, int16_t /*value*/) {}
    // All seven lines back to the neutral background (start of every step).
    virtual void resetRegisterHighlights() {}
    // The status line: caption is already the shown text (leading blank, shortened to 76 characters).
    virtual void showStatus(const std::string& /*caption*/, StatusColour /*back*/, StatusColour /*fore*/) {}
    // Select characters of the saved source (positions count CR LF as two characters).
    virtual void selectSource(int /*srcStart*/, int /*srcLen*/) {}
    // The text the source editor now has selected, as the saved file would hold it (CR LF breaks).
    // Without an editor (nullopt) the machine names the text it last assembled.
    virtual std::optional<std::string> selectedSourceText() { return std::nullopt; }
    // An error stop: switch to the "So&urce" page and focus the source editor.
    virtual void showSourcePage() {}
    // The run has ended through StopRun: the source editor goes back to editing (writable, window colour).
    virtual void runStopped() {}
    // Show a device window or the RAM window (with the one-at-a-time rule); None closes the device windows
    // when that option is on.
    virtual void showPeripheral(Peripheral /*which*/) {}
    // A device model changed and its window must redraw from it.
    virtual void deviceChanged(Peripheral /*which*/) {}
    // DIV or MOD by zero: a modal error box "Divide by zero error." with OK.
    virtual void divideByZero() {}
    // IN 00: show the keyboard window modally and return after one key; the window calls
    // Taaa::KeyTyped. While it waits, running is false.
    virtual void waitForKey() {}
    // The stepper motor was given a pattern no rotor position answers: the system's warning beep.
    virtual void beep() {}
    // The tokenizer read fewer bytes than the editor holds: modal error box "Block read error".
    virtual void blockReadError() {}
    // The list file changed (assembly, patches, error lines).
    virtual void listChanged() {}
};

} // namespace ferrule
