/*
 * Turns the device table into live windows and routes the calls about them. The constructor takes
 * the keyboard window, makes the RAM window, then runs each table row's create function and files
 * the result under the row's DeviceId. After that, callers name a window by Peripheral or
 * DeviceId, and the lookup gives null once that window has been destroyed, so the methods test
 * before use. Model changes go to one window, while zoom and surround go to the whole set.
 */
#include "devices/windows/DeviceWindows.h"

#include <QPointer>
#include <QWidget>

#include "devices/common/AccessibleWindow.h"
#include "devices/common/DeviceWindow.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/maze/MazeWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/seven_segment/SevenSegmentWindow.h"
#include "devices/stepper/StepperWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "devices/vdu/VduWindow.h"
#include "devices/windows/DeviceAccessibility.h"

namespace ferrule {

// DeviceWindowOf indexes this table by the enum's value, so the rows must stand in DeviceId order.
// The place field is independent of that order: the fourth row, Stepper, has place 5, and the
// sixth, Heater, has place 3.
const std::array<DeviceWindowRow, kDeviceCount> kDeviceWindows{{
    {.id = DeviceId::Vdu,
     .caption = VduWindow::kCaption,
     .helpTopic = VduWindow::kHelpTopic,
     .buttonName = "GlyphShowVdu",
     .buttonHint = "SHOW VDU SCREEN",
     .paintButton = &VduWindow::paintButtonPicture,
     .menuName = "MenuViewVDU",
     .menuCaption = "&VDU",
     .place = 0,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         return new VduWindow(c.machine, parent);
     }},
    {.id = DeviceId::TrafficLights,
     .caption = TrafficLightsWindow::kCaption,
     .helpTopic = TrafficLightsWindow::kHelpTopic,
     .buttonName = "GlyphShowTlight",
     .buttonHint = "SHOW TRAFFIC LIGHTS",
     .paintButton = &TrafficLightsWindow::paintButtonPicture,
     .menuName = "MenuViewTrafficLights",
     .menuCaption = "&Traffic Lights",
     .place = 1,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         // The bank hands out its model by type, so the window and the bank share one object,
         // which must outlive the window.
         return new TrafficLightsWindow(c.devices.model<TrafficLightsModel>(), parent);
     }},
    {.id = DeviceId::SevenSegment,
     .caption = SevenSegmentWindow::kCaption,
     .helpTopic = SevenSegmentWindow::kHelpTopic,
     .buttonName = "GlyphShowSevSeg",
     .buttonHint = "SHOW SEVEN SEGMENT DISPLAYS",
     .paintButton = &SevenSegmentWindow::paintButtonPicture,
     .menuName = "MenuViewSevenSegmentDisplays",
     .menuCaption = "Seven Segment &Displays",
     .place = 2,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         return new SevenSegmentWindow(c.devices.model<SevenSegmentModel>(), parent);
     }},
    {.id = DeviceId::Stepper,
     .caption = StepperWindow::kCaption,
     .helpTopic = StepperWindow::kHelpTopic,
     .buttonName = "GlyphShowStepperMotor",
     .buttonHint = "SHOW STEPPER MOTOR",
     .paintButton = &StepperWindow::paintButtonPicture,
     .menuName = "MenuViewStepperMotor",
     .menuCaption = "&Stepper Motor",
     .place = 5,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         return new StepperWindow(c.devices.model<StepperModel>(), parent);
     }},
    {.id = DeviceId::Maze,
     .caption = MazeWindow::kCaption,
     .helpTopic = MazeWindow::kHelpTopic,
     .buttonName = "GlyphShowMaze",
     .buttonHint = "SHOW MAZE",
     .paintButton = &MazeWindow::paintButtonPicture,
     .menuName = "MenuViewMaze",
     .menuCaption = "&Maze",
     .place = 4,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         return new MazeWindow(c.devices.model<MazeModel>(), parent);
     }},
    {.id = DeviceId::Heater,
     .caption = HeaterWindow::kCaption,
     .helpTopic = HeaterWindow::kHelpTopic,
     .buttonName = "GlyphShowHeater",
     .buttonHint = "SHOW HEATER AND THERMOSTAT",
     .paintButton = &HeaterWindow::paintButtonPicture,
     .menuName = "MenuViewHeaterandThermostat",
     .menuCaption = "&Heater and Thermostat",
     .place = 3,
     .create = [](const DeviceContext& c, QWidget* parent) -> DeviceWindow* {
         return new HeaterWindow(c.devices.model<HeaterModel>(), parent);
     }},
}};

// The id is used as an index without a range check, so it must be the id of a real device.
const DeviceWindowRow& DeviceWindowOf(DeviceId id) { return kDeviceWindows[static_cast<size_t>(id)]; }

namespace {

size_t Index(DeviceId id) { return static_cast<size_t>(id); }

} // namespace

// QPointer turns null when its widget is destroyed, whoever deletes it. That lets the destructor
// and the lookups run after the main window has already deleted its children.
struct DeviceWindows::Impl {
    QPointer<QWidget> mainWindow;
    // Parented to the main window when there is one, which may then delete them first: guarded.
    QPointer<KeyboardWindow> keyboard;
    QPointer<MemoryWindow> memory;
    std::array<QPointer<DeviceWindow>, kDeviceCount> devices;

    explicit Impl(QWidget* main) : mainWindow(main) {}
    // Casting a null pointer gives null again, so callers need one test for both a destroyed
    // window and one of another class.
    [[nodiscard]] VduWindow* vdu() const { return qobject_cast<VduWindow*>(devices[Index(DeviceId::Vdu)].data()); }
};

DeviceWindows::DeviceWindows(const DeviceContext& context, QWidget* mainWindow, KeyboardWindow* keyboard)
    : d(std::make_unique<Impl>(mainWindow)) {
    d->keyboard = keyboard;
    d->memory = new MemoryWindow(context.machine, context.sourceMap, mainWindow);
    for (const DeviceWindowRow& row : kDeviceWindows) d->devices[Index(row.id)] = row.create(context, mainWindow);
    // Comes last because it receives this object: the windows it describes must already be in
    // place.
    DescribeWindows(*this, context);
}

// The keyboard window is an argument of the delegated constructor, so it exists before the RAM and
// device windows are made.
DeviceWindows::DeviceWindows(const DeviceContext& context, QWidget* mainWindow)
    : DeviceWindows(context, mainWindow, new KeyboardWindow(mainWindow)) {}

DeviceWindows::~DeviceWindows() {
    // Newest first, so each window goes before the ones created ahead of it.
    for (auto it = kDeviceWindows.rbegin(); it != kDeviceWindows.rend(); ++it) delete d->devices[Index(it->id)].data();
    // A window that its parent has already deleted reads as null here, and deleting null does
    // nothing.
    delete d->memory.data();
    delete d->keyboard.data();
}

// The kind must be tested before device() is used: None and Ram also carry DeviceId::Vdu as a
// filler, and would otherwise find the VDU window.
QWidget* DeviceWindows::window(Peripheral w) const {
    if (w.isRam()) return d->memory;
    if (w.isDevice()) return d->devices[Index(w.device())];
    return nullptr;
}

// The closing loop walks the device table only, so the RAM window stays open whichever window is
// asked for. None equals no row, so with the option set every device window is hidden, and the
// null lookup then ends the call.
void DeviceWindows::showPeripheral(Peripheral w) {
    if (oneWindowAtATime)
        for (const DeviceWindowRow& row : kDeviceWindows)
            if (Peripheral(row.id) != w) hide(row.id);
    QWidget* shown = window(w);
    // A minimized window counts as hidden: asked for, it comes back (showing it alone would show it
    // minimized again, out of reach).
    if (shown == nullptr || (shown->isVisible() && !shown->isMinimized())) return;
    // Clears the minimized bit alone, so a window that was maximized before comes back maximized.
    shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
    shown->show();
    shown->raise();
    // Keys (F9, Esc, the editor) keep working in the main window.
    if (d->mainWindow) d->mainWindow->activateWindow();
}

void DeviceWindows::hide(Peripheral w) {
    if (QWidget* win = window(w)) win->hide();
}

// Qt counts a minimized window as visible, so this can be true where showPeripheral would still
// act.
bool DeviceWindows::isVisible(Peripheral w) const {
    const QWidget* win = window(w);
    return win != nullptr && win->isVisible();
}

void DeviceWindows::modelChanged(DeviceId id) {
    if (DeviceWindow* w = device(id)) {
        // The window takes in the change before the screen reader is told of a new description.
        w->modelChanged();
        ReportDescriptionChanged(w);
    }
}

void DeviceWindows::modelRestored(DeviceId id) {
    if (DeviceWindow* w = device(id)) {
        w->modelRestored();
        // Queues a paint of the whole window through Qt's event loop instead of painting here.
        w->update();
        ReportDescriptionChanged(w);
    }
}

void DeviceWindows::repaint(DeviceId id) {
    if (DeviceWindow* w = device(id)) w->update();
}

// Hidden windows are skipped, which saves the work but leaves their pictures as they were.
void DeviceWindows::refreshMemoryViews() {
    if (VduWindow* vdu = d->vdu(); vdu && vdu->isVisible()) {
        vdu->refresh();
        ReportDescriptionChanged(vdu);
    }
    if (d->memory && d->memory->isVisible()) {
        d->memory->refresh();
        ReportDescriptionChanged(d->memory);
    }
}

// A destroyed keyboard window gives the same nullopt as Esc, so the caller can't tell the two
// apart.
std::optional<uint8_t> DeviceWindows::waitForKey() {
    if (!d->keyboard) return std::nullopt;
    return d->keyboard->waitForKey();
}

void DeviceWindows::setMemoryView(MemoryView view) {
    if (d->memory) d->memory->setMemoryView(view);
}

// Zoom reaches the keyboard window too, unlike setSurround below.
void DeviceWindows::setZoom(int percent) {
    if (d->keyboard) d->keyboard->setZoom(percent);
    if (d->memory) d->memory->setZoom(percent);
    for (DeviceWindow* w : d->devices)
        if (w) w->setZoom(percent);
}

void DeviceWindows::setSurround(Surround surround) {
    if (d->memory) d->memory->setSurround(surround);
    for (DeviceWindow* w : d->devices)
        if (w) w->setSurround(surround);
}

KeyboardWindow* DeviceWindows::keyboard() const { return d->keyboard; }
MemoryWindow* DeviceWindows::memory() const { return d->memory; }
// Null after the window is destroyed, which is why the methods above test the result.
DeviceWindow* DeviceWindows::device(DeviceId id) const { return d->devices[Index(id)]; }

} // namespace ferrule
