/*
 * Creates and owns the windows of the machine's devices and routes show, hide and redraw requests
 * to them by their Peripheral value. The windows are held through guarded pointers, since a parent
 * main window may destroy them first, and each use therefore tests for null. ShowPeripheral goes
 * through window() and hide(), while deviceChanged calls the drawing method of the window
 * concerned. The windows refer to the machine and its device models, so the machine has to outlive
 * this object.
 */
#include "devices/PeripheralWindows.h"

#include <QPointer>
#include <QWidget>
#include <array>

#include "devices/Heater.h"
#include "devices/Keybin.h"
#include "devices/Maze.h"
#include "devices/Sevseg.h"
#include "devices/Stepper.h"
#include "devices/Tlight.h"
#include "devices/Vdu_form.h"
#include "devices/ramHex.h"
#include "machine/Taaa.h"

namespace ferrule {

namespace {

// The device windows in the order in which the one-at-a-time option closes them.
constexpr std::array<Peripheral, 6> kDeviceWindows{Peripheral::TrafficLights, Peripheral::SevenSegment,
                                                   Peripheral::Stepper,       Peripheral::Maze,
                                                   Peripheral::Heater,        Peripheral::Vdu};

} // namespace

// A QPointer turns null by itself when its widget is destroyed, which lets the methods and the
// destructor run after the main window has gone.
struct PeripheralWindows::Impl {
    Taaa& machine;
    QPointer<QWidget> mainWindow;
    // Parented to the main window when there is one, which may then delete them first: guarded.
    QPointer<TFormKeybIn> keyboard;
    QPointer<TFormRamHex> ram;
    QPointer<TformHeat> heater;
    QPointer<TformMaze> maze;
    QPointer<TformSevenSeg> sevenSeg;
    QPointer<TformStep> stepper;
    QPointer<TformTlight> lights;
    QPointer<TformVdu> vdu;

    Impl(Taaa& m, QWidget* main) : machine(m), mainWindow(main) {}
};

PeripheralWindows::PeripheralWindows(Taaa& machine, QWidget* mainWindow, const std::function<void()>& afterKeyboard)
    : d(std::make_unique<Impl>(machine, mainWindow)) {
    DeviceBank& dev = machine.devices;
    d->keyboard = new TFormKeybIn(machine, mainWindow);
    if (afterKeyboard) afterKeyboard();
    d->ram = new TFormRamHex(machine, mainWindow);
    d->heater = new TformHeat(dev.heater, mainWindow);
    d->maze = new TformMaze(dev.maze, mainWindow);
    d->sevenSeg = new TformSevenSeg(dev.sevenSeg, mainWindow);
    d->stepper = new TformStep(dev.stepper, mainWindow);
    d->lights = new TformTlight(dev.lights, mainWindow);
    d->vdu = new TformVdu(machine, mainWindow);

    // Reads onHelpTopic at the moment of the call, so the handler may be set or replaced after
    // construction; while it is empty, F1 does nothing. Capturing this is sound because the
    // destructor deletes the windows that are still alive.
    const auto help = [this](int topic) {
        if (onHelpTopic) onHelpTopic(topic);
    };
    d->keyboard->onHelp = help;
    d->vdu->onHelp = help;
    for (DeviceWindow* w : std::initializer_list<DeviceWindow*>{d->heater, d->maze, d->sevenSeg, d->stepper, d->lights})
        w->onHelp = help;
}

PeripheralWindows::~PeripheralWindows() {
    // Newest first, so each window goes before the ones created ahead of it.
    delete d->vdu.data();
    delete d->lights.data();
    delete d->stepper.data();
    delete d->sevenSeg.data();
    delete d->maze.data();
    delete d->heater.data();
    delete d->ram.data();
    delete d->keyboard.data();
}

// Gives null for None and for a window that has already been destroyed; hide, isVisible and
// ShowPeripheral rely on this.
QWidget* PeripheralWindows::window(Peripheral w) const {
    switch (w) {
    case Peripheral::TrafficLights: return d->lights;
    case Peripheral::SevenSegment: return d->sevenSeg;
    case Peripheral::Stepper: return d->stepper;
    case Peripheral::Maze: return d->maze;
    case Peripheral::Heater: return d->heater;
    case Peripheral::Vdu: return d->vdu;
    case Peripheral::Ram: return d->ram;
    case Peripheral::None: break;
    }
    return nullptr;
}

// With the option set, showing Maze hides the other five device windows but leaves the RAM window
// alone, as it is not in kDeviceWindows. Showing Ram hides all six, and so does None, which then
// shows nothing.
void PeripheralWindows::ShowPeripheral(Peripheral w) {
    if (oneWindowAtATime)
        for (Peripheral device : kDeviceWindows)
            if (device != w) hide(device);
    QWidget* shown = window(w);
    // A window already on screen is neither raised nor does the focus move, but the others have
    // been hidden by now.
    if (shown == nullptr || shown->isVisible()) return;
    shown->show();
    shown->raise();
    // Keys (F9, Esc, the editor) keep working in the main window.
    if (d->mainWindow) d->mainWindow->activateWindow();
}

void PeripheralWindows::hide(Peripheral w) {
    if (QWidget* win = window(w)) win->hide();
}

bool PeripheralWindows::isVisible(Peripheral w) const {
    const QWidget* win = window(w);
    return win != nullptr && win->isVisible();
}

// Device windows are redrawn even while hidden. The maze depends on it: MoveSnake adds only the
// model's last walk to the picture, so a skipped call would leave a gap in the trail.
void PeripheralWindows::deviceChanged(Peripheral w) {
    switch (w) {
    case Peripheral::TrafficLights:
        if (d->lights) d->lights->DrawTrafficLights();
        break;
    case Peripheral::SevenSegment:
        if (d->sevenSeg) d->sevenSeg->DrawSevenSegment();
        break;
    case Peripheral::Heater:
        if (d->heater) d->heater->HeaterOut();
        break;
    case Peripheral::Maze:
        if (d->maze) d->maze->MoveSnake();
        break;
    case Peripheral::Stepper:
        if (d->stepper) d->stepper->StepMotor();
        break;
    case Peripheral::Vdu:
    case Peripheral::Ram: RefreshMemoryViews(); break;
    case Peripheral::None: break;
    }
}

// Hidden windows are skipped to save work at each step; the VDU catches up when shown, because its
// paintEvent compares the memory cells again.
void PeripheralWindows::RefreshMemoryViews() {
    if (d->vdu && d->vdu->isVisible()) d->vdu->PaintVdu();
    if (d->ram && d->ram->isVisible()) d->ram->PaintRamView();
}

void PeripheralWindows::waitForKey() {
    // Blocks in a nested event loop until a key is taken; if the window is gone, it returns at
    // once and the machine gets no key.
    if (d->keyboard) d->keyboard->WaitForKey();
}

void PeripheralWindows::setRamView(RamView view) {
    if (d->ram) d->ram->setRamView(view);
}

// These accessors lend the pointer without giving up ownership, and return null once the window
// has been destroyed.
TFormKeybIn* PeripheralWindows::keyboard() const { return d->keyboard; }
TFormRamHex* PeripheralWindows::ram() const { return d->ram; }
TformHeat* PeripheralWindows::heater() const { return d->heater; }
TformVdu* PeripheralWindows::vdu() const { return d->vdu; }
TformTlight* PeripheralWindows::trafficLights() const { return d->lights; }
TformSevenSeg* PeripheralWindows::sevenSeg() const { return d->sevenSeg; }
TformMaze* PeripheralWindows::maze() const { return d->maze; }
TformStep* PeripheralWindows::stepper() const { return d->stepper; }

} // namespace ferrule
