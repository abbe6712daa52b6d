// Debugging in the main window: breakpoints in the source editor's gutter, runs that stop at them,
// Run to cursor, Step back through the runner's history and the "De&bug" menu.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "devices/keyboard/KeyboardWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/Breakpoints.h"
#include "workbench/Dialogs.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

// ---- Menus and keys ---------------------------------------------------------------------------------

// Its shortcut keys act at once, also during a run (only opening the menu stops a run); F8 steps
// whatever control of this window has the focus.
void MainWindow::createDebugMenu() {
    ui_.debugMenu = menuBar()->addMenu(QStringLiteral("De&bug"));
    const auto item = [this](const char* name, const char* caption, void (MainWindow::*click)(), QKeySequence key) {
        QAction* a = ui_.debugMenu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    ui_.toggleBreakpointAction = item("MenuDebugToggleBreakpoint", "Toggle &Breakpoint", &MainWindow::toggleBreakpoint,
                                      QKeySequence(Qt::Key_F5));
    ui_.runToCursorAction =
        item("MenuDebugRunToCursor", "Run to &Cursor", &MainWindow::runToCursor, QKeySequence(Qt::Key_F4));
    ui_.debugStepAction = item("MenuDebugStep", "&Step", &MainWindow::step, QKeySequence(Qt::Key_F8));
    ui_.stepBackAction =
        item("MenuDebugStepBack", "Step Bac&k", &MainWindow::stepBack, QKeySequence(Qt::SHIFT | Qt::Key_F8));
    ui_.clearBreakpointsAction =
        item("MenuDebugClearAllBreakpoints", "Clear &All Breakpoints", &MainWindow::clearAllBreakpoints, {});
}

bool MainWindow::debugKey(QWidget* watched, const QKeyEvent& key) {
    // Shift+F8 while the keyboard window waits: it closes without a key, and the step before the IN
    // is taken back once the window is gone.
    KeyboardWindow* keyboard = windows_->keyboard();
    if (keyboard && watched->window() == keyboard && key.key() == Qt::Key_F8 && (key.modifiers() & Qt::ShiftModifier)) {
        keyboard->withdraw();
        return true;
    }
    // F1 on a highlighted item of the Debug menu: the help topic on debugging.
    if (watched == ui_.debugMenu && key.key() == Qt::Key_F1 && ui_.debugMenu->activeAction()) {
        ui_.debugMenu->close();
        help_->helpJump(QStringLiteral("Debugging"));
        return true;
    }
    return false;
}

// ---- Breakpoints ------------------------------------------------------------------------------------

void MainWindow::toggleBreakpoint() { ui_.sourceEditor->toggleBreakpoint(ui_.sourceEditor->caretLine()); }

void MainWindow::clearAllBreakpoints() { ui_.sourceEditor->clearBreakpoints(); }

bool MainWindow::breaksAt(int address) const { return breakpoints_->stopsAt(runner_, address); }

// ---- Runs that stop -----------------------------------------------------------------------------------

void MainWindow::startRunFrom(std::optional<int> target) {
    if (!runner_.hasProgram() || !runner_.machine().noError()) return;
    run_.start(runner_.machine().ip(), target);
    lockEditor();
    runner_.machine().setRunning(true); // the first instruction executes at the next tick of the clock
}

// Both stops end the run as Stop does: the editor is writable again.
bool MainWindow::stopsBeforeNextInstruction() {
    const int ip = runner_.machine().ip();
    switch (run_.stopBefore(ip, breaksAt(ip))) {
    case RunController::Stop::None: return false;
    case RunController::Stop::AtTarget: runner_.stopRun(); return true;
    case RunController::Stop::AtBreakpoint: break;
    }
    runner_.stopRun();
    const int line = breakpoints_->lineOf(ip) + 1;
    runner_.showStatus(StatusKind::Breakpoint, "Breakpoint at line " + std::to_string(line) + ".");
    return true;
}

// Starts like Continue and runs until IP reaches the first instruction of the caret's line, or of
// the next line with code below it.
void MainWindow::runToCursor() {
    const int caret = ui_.sourceEditor->caretLine(); // before an assembly moves the selection
    lockEditor();
    if (runner_.sourceChanged()) assemble();
    if (!runner_.hasProgram() || !runner_.machine().noError()) return;
    const std::optional<int> target = breakpoints_->firstInstructionFrom(caret);
    if (!target) {
        view_->beep(); // no code at or below the caret: nothing to run to
        return;
    }
    startRunFrom(target);
}

// ---- Step back ----------------------------------------------------------------------------------------

void MainWindow::stepBack() {
    const bool endsARun = runner_.machine().running();
    if (endsARun) runner_.stopRun(); // a run stops, then steps back once
    takeStepBack(endsARun);
}

void MainWindow::takeStepBack(bool afterARun) {
    // As in a Step, what changes is painted by the event loop right after, not at once.
    view_->setExecuting(true);
    const StepBack back = runner_.stepBack();
    view_->setExecuting(false);
    if (!back.undone) {
        view_->beep();
        runner_.showStatus(StatusKind::Plain, "No earlier step.");
        return;
    }
    // As after a Step the editor stays locked, unless the step back ended a run: then it stays
    // writable, as after Stop. The windows a forward step opened stay open.
    if (!afterARun) lockEditor();
    refreshMemoryViews();
    view_->flushFrame();
}

} // namespace ferrule
