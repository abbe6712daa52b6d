#pragma once
// The device windows, the keyboard window, the VDU and the RAM window, and ShowPeripheral: the only
// way a device window or the RAM window is shown. Qt side of the devices; the models live in the
// machine object's DeviceBank.

#include <functional>
#include <memory>

#include "machine/MachineDisplay.h"

class QWidget;

namespace ferrule {

class Taaa;
class TformTlight;
class TformSevenSeg;
class TformHeat;
class TformMaze;
class TformStep;
class TformVdu;
class TFormKeybIn;
class TFormRamHex;

enum class RamView { Hex, Ascii, Source };

class PeripheralWindows {
public:
    // Creates every window hidden, in the start-up order: the keyboard window, then afterKeyboard()
    // (where the workbench creates its About box), then the RAM, heater, maze, seven-segment,
    // stepper motor, traffic lights and VDU windows. mainWindow gets the focus back after a show.
    PeripheralWindows(Taaa& machine, QWidget* mainWindow, const std::function<void()>& afterKeyboard = {});
    ~PeripheralWindows();
    PeripheralWindows(const PeripheralWindows&) = delete;
    PeripheralWindows& operator=(const PeripheralWindows&) = delete;

    bool oneWindowAtATime = true;

    // With the option set, closes the six device windows other than w; then shows w if it is hidden,
    // brings it to the front and gives the focus back to the main window.
    void ShowPeripheral(Peripheral w);
    void hide(Peripheral w);
    [[nodiscard]] bool isVisible(Peripheral w) const;
    [[nodiscard]] QWidget* window(Peripheral w) const;

    void deviceChanged(Peripheral w);   // redraw a device window from its model
    void RefreshMemoryViews();          // repaint the VDU and RAM windows when visible
    void waitForKey();                  // IN 00: the keyboard window, modally
    void setRamView(RamView view);      // Alt+X, Alt+Y, Alt+Z

    [[nodiscard]] TFormKeybIn* keyboard() const;
    [[nodiscard]] TFormRamHex* ram() const;
    [[nodiscard]] TformHeat* heater() const;
    [[nodiscard]] TformVdu* vdu() const;
    [[nodiscard]] TformTlight* trafficLights() const;
    [[nodiscard]] TformSevenSeg* sevenSeg() const;
    [[nodiscard]] TformMaze* maze() const;
    [[nodiscard]] TformStep* stepper() const;

    // Help topic numbers of the windows (F1 in a device window or the keyboard window opens it).
    std::function<void(int topic)> onHelpTopic;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ferrule
