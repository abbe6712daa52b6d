// The workbench program: creates the windows in their start-up order and runs the event loop until
// the main window closes. "--help" or "--version" as the only argument answers on standard output
// instead; any other arguments, joined with blanks, name the source file to open.

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#include "workbench/AboutBox.h"
#include "workbench/DataFiles.h"
#include "workbench/Dialogs.h"
#include "workbench/Workbench.h"

namespace {

// The usage, with the files this program would use.
QString UsageText() {
    const QString exe = QCoreApplication::applicationFilePath();
    const QString help = ferrule::FindHelpFile(exe);
    const QString examples = ferrule::FindExamplesFolder(exe);
    return QStringLiteral("Usage: ferrule [FILE]\n"
                          "The Ferrule workbench: edit, assemble, step and run programs on a simulated\n"
                          "8-bit computer and its devices. FILE (the arguments joined with blanks) is the\n"
                          "source file to open.\n"
                          "\n"
                          "  --help     show this text and exit\n"
                          "  --version  show the version and exit\n"
                          "\n"
                          "Help file: ") +
           help + (QFileInfo(help).isFile() ? QString() : QStringLiteral(" (missing)")) +
           QStringLiteral("\nExamples:  ") + (examples.isEmpty() ? QStringLiteral("(missing)") : examples) +
           QStringLiteral("\nSettings:  ferrule.INI in the current folder\n");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        const QCoreApplication core(argc, argv); // no window: only the program's own path is needed
        const QString text =
            std::strcmp(argv[1], "--help") == 0 ? UsageText() : QStringLiteral("ferrule " FERRULE_VERSION "\n");
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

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
