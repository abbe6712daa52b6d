// Renders every device window, the keyboard window, the VDU and the RAM window into PNG files, for
// looking at them.
//   render-windows DIR               each device driven into a typical state
//   render-windows DIR FILE STEPS    FILE assembled and run for STEPS instructions (IN 00 gets "A"),
//                                    then every window the program opened

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "labs/SourceFile.h"
#include "runner/Runner.h"

using namespace ferrule;

namespace {

// Pending events are handled between showing and grabbing, so layout and first paint are done when
// the picture is taken. The window stays open afterwards.
void Save(QWidget* w, const QString& dir, const char* name) {
    w->show();
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The six button pictures side by side, each 16 by 16 on the button face, in their slots' order.
void SaveButtonPictures(const QString& dir) {
    // One 16-pixel cell per device; place picks the cell, so place 2 starts at x = 32. Each place
    // must be below kDeviceCount to land on the strip.
    QImage strip(16 * kDeviceCount, 16, QImage::Format_ARGB32);
    strip.fill(QApplication::palette().color(QPalette::Button));
    for (const DeviceWindowRow& row : kDeviceWindows) {
        QPixmap picture(16, 16);
        // A new QPixmap has undefined contents; clearing it to transparent lets the button colour
        // of the strip show through.
        picture.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the picture is drawn onto the strip.
            QPainter p(&picture);
            row.paintButton(p);
        }
        QPainter p(&strip);
        p.drawPixmap(16 * row.place, 0, picture);
    }
    strip.save(QDir(dir).filePath(QStringLiteral("buttons.png")));
}

// The runner's calls, forwarded to the windows as the workbench does.
class WindowsDisplay : public RunnerDisplay {
public:
    // Set after construction, because the runner needs its display first and the windows need the
    // runner's parts. It must be set before the runner makes a call, as the overrides use it
    // unchecked.
    DeviceWindows* windows = nullptr;
    void showDevice(DeviceId id) override { windows->showPeripheral(id); }
    void closeDevices() override { windows->showPeripheral(Peripheral::None()); }
    void deviceChanged(DeviceId id) override {
        windows->modelChanged(id);
        windows->repaint(id);
    }
};

// Returns 1 if the file cannot be read or assembled, before any window is shown, and 0 otherwise.
// The result becomes the exit code.
int RunProgram(const QString& dir, const char* file, long steps) {
    WindowsDisplay display;
    Runner runner(&display);
    DeviceWindows windows({runner.devices(), runner.machine(), &runner.sourceMap()}, nullptr);
    display.windows = &windows;
    const SourceRead read = ReadSourceFile(file);
    if (!read.file || !runner.assemble(read.file->bytes, read.file->length)) return 1;
    windows.showPeripheral(Peripheral::Ram());
    Machine& machine = runner.machine();
    machine.setRunning(true);
    auto* heater = windows.deviceAs<HeaterWindow>(DeviceId::Heater);
    // Stops at the step limit or at the first machine error, whichever comes first; a limit of 0
    // runs nothing.
    for (long i = 0; i < steps && machine.noError(); ++i) {
        // The key is supplied in the same pass, so a waiting IN and its completion count as one
        // step.
        if (runner.step() == StepResult::WaitsForKey) runner.stepWithKey('A');
        windows.refreshMemoryViews();
        // Ticks fall on steps 0, 8, 16 and so on, so 20 steps give three ticks.
        if (i % 8 == 0) heater->tick(); // a warm-up: the clock is much faster here
    }
    // baseName stops at the first dot, so demo.asm gives pictures whose names begin with "demo-".
    const QString base = QFileInfo(QString::fromLocal8Bit(file)).baseName();
    for (Peripheral w :
         {Peripheral(DeviceId::TrafficLights), Peripheral(DeviceId::SevenSegment), Peripheral(DeviceId::Stepper),
          Peripheral(DeviceId::Maze), Peripheral(DeviceId::Heater), Peripheral(DeviceId::Vdu), Peripheral::Ram()})
        if (windows.isVisible(w))
            Save(windows.window(w), dir, qPrintable(base + QStringLiteral("-") + windows.window(w)->objectName()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // atol turns text that is not a number into 0, which runs no steps.
    if (argc > 3) return RunProgram(dir, argv[2], std::atol(argv[3]));
    Runner runner;
    DeviceWindows windows({runner.devices(), runner.machine(), &runner.sourceMap()}, nullptr);
    windows.oneWindowAtATime = false;
    DeviceBank& dev = runner.devices();
    Machine& machine = runner.machine();
    const auto show = [&](DeviceId id, const char* name) { Save(windows.device(id), dir, name); };
    const auto changed = [&](DeviceId id) {
        windows.modelChanged(id);
        windows.repaint(id);
    };

    show(DeviceId::TrafficLights, "tlight-rest");
    dev.model<TrafficLightsModel>().write(0x84);
    changed(DeviceId::TrafficLights);
    show(DeviceId::TrafficLights, "tlight-84");

    show(DeviceId::SevenSegment, "sevseg-rest");
    dev.model<SevenSegmentModel>().write(0xB6); // 2 on the left
    changed(DeviceId::SevenSegment);
    dev.model<SevenSegmentModel>().write(0xDF); // 9 on the right
    changed(DeviceId::SevenSegment);
    show(DeviceId::SevenSegment, "sevseg-29");

    auto* heater = windows.deviceAs<HeaterWindow>(DeviceId::Heater);
    // With its own timer stopped, only the 32 calls below advance the heater, so the picture does
    // not depend on how long rendering takes.
    heater->timer->stop();
    dev.model<HeaterModel>().write(0x80);
    changed(DeviceId::Heater);
    for (int i = 0; i < 32; ++i) heater->tick();
    show(DeviceId::Heater, "heater-22");

    // Down the first corridor, right under the wall at y 80, up to the top and on to the right.
    for (int b : {0x4F, 0x4F, 0x4F, 0x4F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x8F, 0x8F, 0x8F, 0x8F, 0x85,
                  0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x46}) {
        // A write that returns false ends the walk, and the picture shows the maze as last
        // reported to the window.
        if (!dev.model<MazeModel>().write(static_cast<uint8_t>(b))) break;
        changed(DeviceId::Maze);
    }
    show(DeviceId::Maze, "maze-walk");

    show(DeviceId::Stepper, "stepper-rest");
    dev.model<StepperModel>().write(0x03);
    changed(DeviceId::Stepper);
    dev.model<StepperModel>().write(0x92);
    changed(DeviceId::Stepper);
    show(DeviceId::Stepper, "stepper-92");

    const char* text = "Hello, world!   Ferrule VDU C0..FF  0123456789abcdef";
    // The limit of 64 keeps the last address at 0xC0 + 63 = 0xFF. This text has 52 characters and
    // ends at 0xF3. The cast keeps character codes from becoming negative.
    for (int i = 0; text[i] != 0 && i < 64; ++i) machine.writeRam(0xC0 + i, static_cast<unsigned char>(text[i]));
    machine.writeRam(0xFF, 0xE9);
    show(DeviceId::Vdu, "vdu");

    // Stops below 0xC0 to leave the VDU text alone. Values wrap at a byte: address 37 gets 259 &
    // 0xFF = 3.
    for (int a = 0; a < 0xC0; ++a) machine.writeRam(a, (a * 7) & 0xFF);
    machine.loadRegister(IP, 0x05);
    machine.loadRegister(SP, 0xBF);
    // RAM and registers were set directly on the machine, so the views are refreshed before the
    // first RAM picture.
    windows.refreshMemoryViews();
    Save(windows.memory(), dir, "ram-hex");
    windows.setMemoryView(MemoryView::Ascii);
    Save(windows.memory(), dir, "ram-ascii");
    // No program is assembled in this mode, so this view is drawn without source lines from a
    // file.
    windows.setMemoryView(MemoryView::Source);
    Save(windows.memory(), dir, "ram-source");

    Save(windows.keyboard(), dir, "keyboard");
    SaveButtonPictures(dir);
    return 0;
}
