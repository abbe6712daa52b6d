// The workbench program: creates the windows in their start-up order and runs the event loop until
// the main window closes.

#include <QApplication>

#include "workbench/AboutBox.h"
#include "workbench/Dialogs.h"
#include "workbench/Workbench.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrule"));
    QApplication::setWindowIcon(QIcon(ferrule::ProgramIcon(32)));
    QApplication::setQuitOnLastWindowClosed(false); // the tool windows must not keep the program alive

    ferrule::QtDialogs dialogs;
    ferrule::Workbench workbench(dialogs, QApplication::arguments().mid(1));
    QObject::connect(&workbench.mainWindow, &ferrule::MainWindow::formClosed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    workbench.mainWindow.show();
    return QApplication::exec();
}
