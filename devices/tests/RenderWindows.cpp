// Renders every device window, the keyboard window, the VDU and the RAM window into PNG files, for
// looking at them.
//   render-windows DIR               each device driven into a typical state
//   render-windows DIR FILE STEPS    FILE assembled and run for STEPS instructions (IN 00 gets "A"),
//                                    then every window the program opened

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <QPixmap>
#include <QTimer>

#include "devices/Heater.h"
#include "devices/Keybin.h"
#include "devices/Maze.h"
#include "devices/PeripheralWindows.h"
#include "devices/Sevseg.h"
#include "devices/Stepper.h"
#include "devices/Tlight.h"
#include "devices/Vdu_form.h"
#include "devices/ramHex.h"
#include "machine/Taaa.h"

using namespace ferrule;

namespace {

void Save(QWidget* w, const QString& dir, const char* name) {
    w->show();
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The machine's calls, forwarded to the windows as the workbench does.
class WindowsDisplay : public MachineDisplay {
public:
    PeripheralWindows* windows = nullptr;
    Taaa* machine = nullptr;
    void showPeripheral(Peripheral w) override { windows->ShowPeripheral(w); }
    void deviceChanged(Peripheral w) override { windows->deviceChanged(w); }
    void waitForKey() override { machine->KeyTyped('A'); }
};

int RunProgram(const QString& dir, const char* file, long steps) {
    WindowsDisplay display;
    Taaa machine(&display);
    PeripheralWindows windows(machine, nullptr);
    display.windows = &windows;
    display.machine = &machine;
    const auto bytes = Taaa::ReadSourceBlock(file);
    if (!bytes || !machine.AssembleSource(*bytes, bytes->size())) return 1;
    windows.ShowPeripheral(Peripheral::Ram);
    machine.running = true;
    for (long i = 0; i < steps && machine.noError; ++i) {
        machine.ExecuteInstruction();
        windows.RefreshMemoryViews();
        if (i % 8 == 0) windows.heater()->Timer1Timer(); // a warm-up: the clock is much faster here
    }
    const QString base = QFileInfo(QString::fromLocal8Bit(file)).baseName();
    for (Peripheral w : {Peripheral::TrafficLights, Peripheral::SevenSegment, Peripheral::Stepper, Peripheral::Maze,
                         Peripheral::Heater, Peripheral::Vdu, Peripheral::Ram})
        if (windows.isVisible(w))
            Save(windows.window(w), dir, qPrintable(base + QStringLiteral("-") + windows.window(w)->objectName()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (argc > 3) return RunProgram(dir, argv[2], std::atol(argv[3]));
    Taaa machine;
    PeripheralWindows windows(machine, nullptr);
    windows.oneWindowAtATime = false;
    DeviceBank& dev = machine.devices;

    Save(windows.trafficLights(), dir, "tlight-rest");
    dev.lights.DrawTrafficLights(0x84);
    windows.deviceChanged(Peripheral::TrafficLights);
    Save(windows.trafficLights(), dir, "tlight-84");

    Save(windows.sevenSeg(), dir, "sevseg-rest");
    dev.sevenSeg.DrawSevenSegment(0xB6); // 2 on the left
    windows.deviceChanged(Peripheral::SevenSegment);
    dev.sevenSeg.DrawSevenSegment(0xDF); // 9 on the right
    windows.deviceChanged(Peripheral::SevenSegment);
    Save(windows.sevenSeg(), dir, "sevseg-29");

    windows.heater()->Timer1->stop();
    dev.heater.HeaterOut(0x80);
    windows.deviceChanged(Peripheral::Heater);
    for (int i = 0; i < 32; ++i) windows.heater()->Timer1Timer();
    Save(windows.heater(), dir, "heater-22");

    // Down the first corridor, right under the wall at y 80, up to the top and on to the right.
    for (int b : {0x4F, 0x4F, 0x4F, 0x4F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x8F, 0x8F, 0x8F, 0x8F, 0x85, 0x1F, 0x1F,
                  0x1F, 0x1F, 0x1F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x46}) {
        if (!dev.maze.MoveSnake(static_cast<uint8_t>(b))) break;
        windows.deviceChanged(Peripheral::Maze);
    }
    Save(windows.maze(), dir, "maze-walk");

    Save(windows.stepper(), dir, "stepper-rest");
    dev.stepper.StepMotor(0x03);
    windows.deviceChanged(Peripheral::Stepper);
    dev.stepper.StepMotor(0x92);
    windows.deviceChanged(Peripheral::Stepper);
    Save(windows.stepper(), dir, "stepper-92");

    const char* text = "Hello, world!   Ferrule VDU C0..FF  0123456789abcdef";
    for (int i = 0; text[i] != 0 && i < 64; ++i) machine.WriteRam(0xC0 + i, static_cast<unsigned char>(text[i]));
    machine.WriteRam(0xFF, 0xE9);
    Save(windows.vdu(), dir, "vdu");

    for (int a = 0; a < 0xC0; ++a) machine.WriteRam(a, (a * 7) & 0xFF);
    machine.reg[IP] = 0x05;
    machine.reg[SP] = 0xBF;
    windows.RefreshMemoryViews();
    Save(windows.ram(), dir, "ram-hex");
    windows.setRamView(RamView::Ascii);
    Save(windows.ram(), dir, "ram-ascii");
    windows.setRamView(RamView::Source);
    Save(windows.ram(), dir, "ram-source");

    Save(windows.keyboard(), dir, "keyboard");
    return 0;
}
