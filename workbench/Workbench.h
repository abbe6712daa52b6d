#pragma once
// The whole workbench in its start-up order: the main window, the runner (the machine with its
// devices and the assembler) with its hardware timer, then the device windows (the keyboard window,
// the About box, the RAM window and one window per device). Members are created in declaration
// order and destroyed in reverse, so the windows go before the machine they show.

#include <QStringList>
#include <QTimer>

#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/MainWindow.h"

namespace ferrule {

class Workbench {
public:
    Workbench(Dialogs& dialogs, const QStringList& args)
        : mainWindow(dialogs, args), windows({runner.devices(), runner.machine(), &runner.sourceMap()}, &mainWindow,
                                             [this] { mainWindow.createAboutBox(); }) {
        mainWindow.attach(runner, hardwareTimer, windows);
    }
    ~Workbench() { mainWindow.detach(); }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    MainWindow mainWindow;
    Runner runner;
    QTimer hardwareTimer; // the source of the hardware-timer interrupt
    DeviceWindows windows;
};

} // namespace ferrule
