#pragma once
// The whole workbench: the runner (the machine with its devices and the assembler) with its
// hardware timer, then the main window, which creates the device windows (the keyboard window, the
// About box, the RAM window and one window per device) and shows the runner's machine. Members are
// created in declaration order and destroyed in reverse, so the windows go before the machine they
// show.

#include <QStringList>
#include <QTimer>

#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/MainWindow.h"

namespace ferrule {

class Workbench {
public:
    Workbench(Dialogs& dialogs, const QStringList& args)
        : mainWindow(dialogs, args, runner, hardwareTimer), windows(mainWindow.deviceWindows()) {}
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    Runner runner;
    QTimer hardwareTimer; // the source of the hardware-timer interrupt
    MainWindow mainWindow;
    DeviceWindows& windows; // the main window's
};

} // namespace ferrule
