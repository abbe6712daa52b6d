// The Assemble command and run control: Step, Run, Continue, CPU Reset and the CPU clock. Every
// instruction goes through the runner's step; the keyboard window answers an IN 00.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <optional>
#include <string>

#include "devices/keyboard/KeyboardWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "labs/SourceFile.h"
#include "runner/Runner.h"
#include "workbench/Dialogs.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/Settings.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

void MainWindow::assemble() {
    if (!runner_) return;
    windows_->hide(Peripheral::Ram());
    runner_->stopRun();
    const QString text = editorText();
    std::string bytes;
    if (saveSourceOutcome() == SaveOutcome::Written) {
        // The assembler reads the file that has just been written.
        const SourceRead read = ReadSourceFile(QFile::encodeName(fileName_).toStdString());
        if (!read.file) {
            dialogs_.message(this, BoxKind::Error, fileName_ + QStringLiteral(" : File could not be read."),
                             BoxButtons::Ok);
            // Nothing of the previous program may run as if it were this source.
            runner_->clearProgram();
            runner_->resetRegisters();
            mapProgramToLines(false);
            showSourceTab();
            setEditorEditing();
            refreshMemoryViews();
            return;
        }
        bytes = read.file->bytes;
    } else {
        // No file holds the text (the naming was declined or the write failed): assemble the editor's
        // text exactly as it would have been saved.
        const QByteArray saved = FileBytes(text);
        bytes.assign(saved.constData(), static_cast<size_t>(qMin<qsizetype>(saved.size(), kReadBlock)));
    }
    showSourceTab();
    ui_.sourceEditor->setReadOnly(true); // during the assembly; the colour stays
    const bool assembled = runner_->assemble(bytes, static_cast<size_t>(SavedLength(text)));
    mapProgramToLines(assembled);
    ui_.sourceEditor->setFocus();
    ui_.sourceEditor->setReadOnly(false);
    locked_ = false;
    view_->refreshListFile();
    refreshMemoryViews();
}

void MainWindow::step() {
    if (!runner_) return;
    if (runner_->sourceChanged()) assemble();
    if (!runner_->hasProgram()) return; // nothing assembled
    lockEditor();
    view_->beginStep();
    if (!windows_->isVisible(Peripheral::Ram())) windows_->showPeripheral(Peripheral::Ram());
    if (!runner_->machine().noError()) return; // after an error stop nothing executes until a successful assembly
    view_->setExecuting(true);
    executeStep();
    refreshMemoryViews();
    view_->setExecuting(false);
    // A single step, and the last step of a run, show their displays at once.
    if (!runner_->machine().running()) view_->flushFrame();
    view_->refreshListFile();
    if (stepBackAfterWait_) {
        stepBackAfterWait_ = false;
        stepBack();
    }
}

void MainWindow::executeStep() {
    if (runner_->step() != StepResult::WaitsForKey) return;
    // IN 00: the machine stands still while the keyboard window waits (the clock and the interrupt
    // do nothing), and the user sees the state at the IN. A key gives the run back; Esc ends it.
    Machine& m = runner_->machine();
    const bool wasRunning = m.running();
    m.setRunning(false);
    view_->flushFrame();
    const std::optional<uint8_t> key = windows_->waitForKey();
    if (windows_->keyboard()->withdrawn()) {
        // Shift+F8: no key, and the IN does not execute; a run ends, and the step before is taken back.
        runner_->stopRun();
        stepBackAfterWait_ = true;
        return;
    }
    m.setRunning(key.has_value() && wasRunning);
    runner_->stepWithKey(key);
}

void MainWindow::run() {
    if (!runner_) return;
    runner_->resetRegisters();
    lockEditor();
    if (runner_->sourceChanged()) assemble();
    startRun();
}

void MainWindow::continueRun() {
    if (!runner_) return;
    lockEditor();
    if (runner_->sourceChanged()) assemble();
    startRun();
}

void MainWindow::startRun() { startRunFrom(std::nullopt); }

void MainWindow::cpuReset() {
    if (!runner_) return;
    runner_->stopRun();
    runner_->resetRegisters();
    runner_->showCurrentInstruction();
    refreshMemoryViews();
}

void MainWindow::clockTick() {
    if (runner_ && runner_->machine().running()) {
        // A tick comes late while a frame paints, and the clock drops the ticks it missed: the steps
        // they owed are made up at this tick, a few at most, so that a run keeps the clock's pace.
        // After a longer hold-up (a window moved, a box shown) the count starts afresh instead.
        const int interval = qMax(1, ui_.cpuClock->interval());
        if (!paceRunning_ || interval != paceInterval_) {
            paceClock_.start();
            paceSteps_ = 0;
            paceInterval_ = interval;
        }
        const qint64 due = (paceClock_.elapsed() + interval / 2) / interval + 1;
        qint64 owed = due - paceSteps_;
        if (owed > kMaxStepsPerTick) {
            paceClock_.start();
            paceSteps_ = 0;
            owed = 1;
        }
        for (qint64 k = 0; k < owed && runner_ && runner_->machine().running(); ++k) {
            if (stopsBeforeNextInstruction()) break;
            step();
            ++paceSteps_;
        }
    }
    paceRunning_ = runner_ && runner_->machine().running();
    if (view_->framePending() && !paceRunning_) view_->flushFrame();
}

void MainWindow::setCpuInterval(int ms) {
    ui_.cpuClock->setInterval(ms);
    if (ms > 0)
        ui_.cpuClock->start();
    else
        ui_.cpuClock->stop(); // an interval of 0 never ticks
}

void MainWindow::slowDown() { setCpuInterval(qMin(ui_.cpuClock->interval() * 2, static_cast<int>(kMaxCpuInterval))); }

void MainWindow::speedUp() { setCpuInterval(qMax(ui_.cpuClock->interval() / 2, static_cast<int>(kMinCpuInterval))); }

void MainWindow::refreshMemoryViews() { view_->refreshMemoryViews(); }

} // namespace ferrule
