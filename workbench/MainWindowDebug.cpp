// Debugging in the main window: breakpoints in the source editor's gutter, runs that stop at them,
// Run to cursor, Step back through the runner's history, the "De&bug" menu, and the editor's Find
// and Go to Line.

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
#include "workbench/Dialogs.h"
#include "workbench/Help.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

// ---- Menus and keys ---------------------------------------------------------------------------------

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
    KeyboardWindow* keyboard = windows_ ? windows_->keyboard() : nullptr;
    if (keyboard && watched->window() == keyboard && key.key() == Qt::Key_F8 && (key.modifiers() & Qt::ShiftModifier)) {
        keyboard->withdraw();
        return true;
    }
    // F1 on a highlighted item of the Debug menu: the help topic on debugging.
    if (watched == ui_.debugMenu && key.key() == Qt::Key_F1 && ui_.debugMenu->activeAction()) {
        ui_.debugMenu->close();
        help_->HelpJump(QStringLiteral("Debugging"));
        return true;
    }
    return false;
}

// ---- Breakpoints ------------------------------------------------------------------------------------

void MainWindow::toggleBreakpoint() { ui_.sourceEditor->toggleBreakpoint(ui_.sourceEditor->caretLine()); }

void MainWindow::clearAllBreakpoints() { ui_.sourceEditor->clearBreakpoints(); }

bool MainWindow::breaksAt(int address) const {
    // A cell the program stored into since has no source text: nothing stops there.
    return runner_ && breakAt_[static_cast<size_t>(address & 0xFF)] && runner_->cellSpan(address).length > 0;
}

// The editor's line of every cell's source text, and the first instruction of each line with code,
// from the program just assembled (its positions count CR LF as two, as the saved file does). After
// a successful assembly the marks on lines without code move to the next line with code.
void MainWindow::mapProgramToLines(bool assembled) {
    cellLine_.fill(-1);
    lineStarts_.clear();
    if (assembled && runner_) {
        SourcePositions positions;
        positions.Build(editorText());
        const QTextDocument* doc = ui_.sourceEditor->document();
        const auto lineOf = [&](int savedPosition) {
            return doc->findBlock(positions.ToEditor(savedPosition)).blockNumber();
        };
        for (int a = 0; a < 256; ++a) {
            const SourceSpan span = runner_->cellSpan(a);
            if (span.length > 0) cellLine_[static_cast<size_t>(a)] = lineOf(span.start);
        }
        for (const InstructionStart& start : runner_->assembler().instructionStarts()) {
            const int line = lineOf(start.span.start);
            if (lineStarts_.empty() || lineStarts_.back().first < line) lineStarts_.emplace_back(line, start.address);
        }
        std::vector<int> codeLines;
        for (const auto& [line, address] : lineStarts_) codeLines.push_back(line);
        ui_.sourceEditor->moveBreakpointsToCode(codeLines);
    }
    updateBreakTable();
}

// What the clock's tick reads before each instruction of a run: one flag per cell.
void MainWindow::updateBreakTable() {
    for (size_t a = 0; a < breakAt_.size(); ++a)
        breakAt_[a] = cellLine_[a] >= 0 && ui_.sourceEditor->hasBreakpoint(cellLine_[a]);
}

// ---- Runs that stop -----------------------------------------------------------------------------------

void MainWindow::startRunFrom(std::optional<int> target) {
    if (!runner_->hasProgram() || !runner_->machine().noError()) return;
    runStartIP_ = runner_->machine().ip();
    runTarget_ = target;
    lockEditor();
    runner_->machine().setRunning(true); // the first instruction executes at the next tick of the clock
}

bool MainWindow::stopsBeforeNextInstruction() {
    const int ip = runner_->machine().ip();
    // The instruction the run starts from runs, breakpoint or not: Continue moves on.
    const bool startsHere = runStartIP_ && *runStartIP_ == ip;
    runStartIP_.reset();
    if (startsHere) return false;
    if (runTarget_ && *runTarget_ == ip) {
        runTarget_.reset();
        runner_->stopRun();
        lockEditor(); // as after a Step
        return true;
    }
    if (!breaksAt(ip)) return false;
    runTarget_.reset();
    runner_->stopRun();
    lockEditor();
    const int line = cellLine_[static_cast<size_t>(ip)] + 1;
    runner_->showStatus(StatusKind::Breakpoint, "Breakpoint at line " + std::to_string(line) + ".");
    return true;
}

// Starts like Continue and runs until IP reaches the first instruction of the caret's line, or of
// the next line with code below it.
void MainWindow::runToCursor() {
    if (!runner_) return;
    const int caret = ui_.sourceEditor->caretLine(); // before an assembly moves the selection
    lockEditor();
    if (runner_->sourceChanged()) assemble();
    if (!runner_->hasProgram() || !runner_->machine().noError()) return;
    const auto at = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), std::make_pair(caret, -1));
    if (at == lineStarts_.end()) {
        view_->beep(); // no code at or below the caret: nothing to run to
        return;
    }
    startRunFrom(at->second);
}

// ---- Step back ----------------------------------------------------------------------------------------

void MainWindow::stepBack() {
    if (!runner_) return;
    if (runner_->machine().running()) runner_->stopRun(); // a run stops, then steps back once
    // As in a Step, what changes is painted by the event loop right after, not at once.
    view_->setExecuting(true);
    const StepBack back = runner_->stepBack();
    view_->setExecuting(false);
    if (!back.undone) {
        view_->beep();
        runner_->showStatus(StatusKind::Plain, "No earlier step.");
        return;
    }
    lockEditor(); // as after a Step; the windows a forward step opened stay open
    refreshMemoryViews();
    view_->flushFrame();
}

// ---- Find and Go to Line --------------------------------------------------------------------------------

// The text after the caret (or the selection), without regard to case, round past the end of the
// source; found, it is selected. Not found, nothing moves.
bool MainWindow::findFrom(const QString& text) {
    QTextDocument* doc = ui_.sourceEditor->document();
    QTextCursor found = doc->find(text, ui_.sourceEditor->textCursor().selectionEnd());
    if (found.isNull()) found = doc->find(text, 0);
    if (found.isNull()) return false;
    ui_.sourceEditor->setTextCursor(found);
    ui_.sourceEditor->ensureCursorVisible();
    return true;
}

void MainWindow::find() {
    const QString text = dialogs_.findText(this, findText_);
    if (text.isEmpty()) return;
    findText_ = text;
    showSourceTab();
    if (!findFrom(text)) view_->beep();
}

void MainWindow::findNext() {
    if (findText_.isEmpty()) return find();
    showSourceTab();
    if (!findFrom(findText_)) view_->beep();
}

void MainWindow::goToLine() {
    const int count = ui_.sourceEditor->blockCount();
    const int line = dialogs_.lineNumber(this, ui_.sourceEditor->caretLine() + 1, count);
    if (line < 1 || line > count) return;
    showSourceTab();
    QTextCursor c(ui_.sourceEditor->document()->findBlockByNumber(line - 1));
    ui_.sourceEditor->setTextCursor(c);
    ui_.sourceEditor->ensureCursorVisible();
}

} // namespace ferrule
