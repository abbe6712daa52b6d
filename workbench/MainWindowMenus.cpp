// The main window's menu bar: the File, Edit, View and Help menus with their items and keys (the
// Debug menu is made in MainWindowDebug.cpp, the Labs menu in MainWindowLabs.cpp), and what the Edit
// menu's Find items call.

#include "workbench/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/FindAndGoToLine.h"
#include "workbench/MachineView.h"

namespace ferrule {

// The menus stand on the bar in the order of the addMenu calls, so the order of the blocks here is
// what the user sees from left to right. Qt parents each menu and action to its container, and ui_
// only keeps pointers for later use.
void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    // The shared recipe for an item that calls a plain member function: caption, object name,
    // optional key, connection. The "&" in a caption marks its Alt letter. triggered carries a
    // checked flag, which Qt drops because these slots take no argument.
    const auto item = [this](QMenu* menu, const char* name, const char* caption, void (MainWindow::*click)(),
                             QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // A caller that gives no key passes an empty sequence, and the action then has no
        // shortcut.
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    ui_.fileMenu = bar->addMenu(QStringLiteral("&File"));
    ui_.newAction = item(ui_.fileMenu, "MenuFileNew", "&New", &MainWindow::newFile);
    ui_.fileMenu->addSeparator();
    ui_.openAction =
        item(ui_.fileMenu, "MenuFileOpen", "&Open", &MainWindow::openFile, QKeySequence(Qt::CTRL | Qt::Key_O));
    ui_.openExampleAction = item(ui_.fileMenu, "MenuFileOpenExample", "Open Exa&mple...", &MainWindow::openExample);
    ui_.saveAction =
        item(ui_.fileMenu, "MenuFileSave", "&Save", &MainWindow::saveFile, QKeySequence(Qt::CTRL | Qt::Key_S));
    ui_.saveAsAction = item(ui_.fileMenu, "MenuFileSaveAs", "Save &As", &MainWindow::saveFileAs);
    ui_.fileMenu->addSeparator();
    ui_.printSourceAction = item(ui_.fileMenu, "MenuFilePrintSource", "&Print Source Code", &MainWindow::printSource);
    ui_.printListFileAction =
        item(ui_.fileMenu, "MenuFilePrintListFile", "Print &List File", &MainWindow::printListFile);
    ui_.printSetupAction = item(ui_.fileMenu, "MenuFilePrintSetup", "Print S&etup", &MainWindow::printSetup);
    ui_.fileMenu->addSeparator();
    ui_.exitAction = item(ui_.fileMenu, "MenuFileExit", "E&xit", &MainWindow::exitProgram);

    ui_.editMenu = bar->addMenu(QStringLiteral("&Edit"));
    ui_.copyAction = item(ui_.editMenu, "MenuEditCopy", "&Copy", &MainWindow::copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    ui_.cutAction = item(ui_.editMenu, "MenuEditCut", "Cu&t", &MainWindow::cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    ui_.pasteAction =
        item(ui_.editMenu, "MenuEditPaste", "&Paste", &MainWindow::paste, QKeySequence(Qt::CTRL | Qt::Key_V));
    // Needs ui_.editMenu, made just above, and appends below the clipboard items.
    createEditItems();

    // The View menu lists the device windows in the window table's slots, then the RAM window.
    ui_.viewMenu = bar->addMenu(QStringLiteral("&View"));
    // Sorts the table rows by their place: a row with place 2 becomes the third item, wherever it
    // stands in the table. The next loop dereferences every slot unchecked, so the places must
    // cover 0 to kDeviceCount - 1 without a gap or a duplicate.
    std::array<const DeviceWindowRow*, kDeviceCount> byPlace{};
    // The row is taken by reference because its address is kept; the address of a loop copy would
    // dangle.
    for (const DeviceWindowRow& row : kDeviceWindows) byPlace[static_cast<size_t>(row.place)] = &row;
    for (const DeviceWindowRow* row : byPlace) {
        QAction* a = ui_.viewMenu->addAction(QString::fromLatin1(row->menuCaption));
        a->setObjectName(QString::fromLatin1(row->menuName));
        // The id is captured by value, since the lambda runs long after the loop has ended.
        // windows_ is read through this at the click, not now.
        connect(a, &QAction::triggered, this, [this, id = row->id] { windows_->showPeripheral(id); });
        // Filed under the device's id, not its place, so code that knows a device finds its action
        // whatever the menu order.
        ui_.deviceActions[static_cast<size_t>(row->id)] = a;
    }
    ui_.ramAction = ui_.viewMenu->addAction(QStringLiteral("&Ram"));
    ui_.ramAction->setObjectName(QStringLiteral("MenuViewRam"));
    connect(ui_.ramAction, &QAction::triggered, this, [this] { windows_->showPeripheral(Peripheral::Ram()); });

    // Both calls stand here so that their menus land between View and Help, and before the loop at
    // the end, which reads ui_.debugMenu and ui_.labsMenu.
    createDebugMenu();
    createLabMenu();

    ui_.helpMenu = bar->addMenu(QStringLiteral("&Help"));
    ui_.helpContentsAction = item(ui_.helpMenu, "MenuHelpContents", "&Contents", &MainWindow::showHelpContents);
    ui_.helpMenu->addSeparator();
    ui_.aboutAction = item(ui_.helpMenu, "MenuHelpAbout", "&About", &MainWindow::showAbout);

    // Opening any of the menus ends a continuous run before it drops down.
    for (QMenu* menu : {ui_.fileMenu, ui_.editMenu, ui_.viewMenu, ui_.debugMenu, ui_.labsMenu, ui_.helpMenu})
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::stopRun);
}

// Has its own shorter item helper: the menu is fixed and a key is required, so there is no test
// for an empty one.
void MainWindow::createEditItems() {
    const auto item = [this](const char* name, const char* caption, void (MainWindow::*click)(), QKeySequence key) {
        QAction* a = ui_.editMenu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    ui_.editMenu->addSeparator();
    ui_.findAction = item("MenuEditFind", "&Find...", &MainWindow::find, QKeySequence(Qt::CTRL | Qt::Key_F));
    ui_.findNextAction = item("MenuEditFindNext", "Find &Next", &MainWindow::findNext, QKeySequence(Qt::Key_F3));
    ui_.goToLineAction =
        item("MenuEditGoToLine", "&Go to Line...", &MainWindow::goToLine, QKeySequence(Qt::CTRL | Qt::Key_G));
}

// The three Find items only pass the call on to finder_, which therefore has to exist by the time
// an item is chosen, not when the menu is built.
void MainWindow::find() { finder_->find(); }

void MainWindow::findNext() { finder_->findNext(); }

void MainWindow::goToLine() { finder_->goToLine(); }

// A beep alone is easily missed: the status line says what was looked for.
void MainWindow::showNotFound(const QString& text) {
    view_->beep();
    // A search for MOV shows "Not found: MOV".
    runner_.showStatus(StatusKind::Plain, "Not found: " + text.toStdString());
}

} // namespace ferrule
