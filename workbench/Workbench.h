#pragma once
// The whole workbench in its start-up order: the main window, the machine object with its hardware
// timer, then the peripheral windows (the keyboard window, the About box, the RAM, heater, maze,
// seven-segment, stepper motor, traffic lights and VDU windows). Members are created in declaration
// order and destroyed in reverse, so the windows go before the machine they show.

#include <QStringList>
#include <QTimer>

#include "devices/PeripheralWindows.h"
#include "machine/Taaa.h"
#include "workbench/Mainform.h"

namespace ferrule {

class Workbench {
public:
    Workbench(Dialogs& dialogs, const QStringList& args)
        : FormMain(dialogs, args), windows(machine, &FormMain, [this] { FormMain.CreateAboutBox(); }) {
        FormMain.AttachMachine(machine, TimerHW, windows);
    }
    ~Workbench() { FormMain.DetachMachine(); }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    TFormMain FormMain;
    Taaa machine;
    QTimer TimerHW; // the machine's hardware-timer interrupt source
    PeripheralWindows windows;
};

} // namespace ferrule
