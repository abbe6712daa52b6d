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
#include "settings/Settings.h"
#include "workbench/Breakpoints.h"
#include "workbench/Dialogs.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

void MainWindow::assemble() {
    windows_->hide(Peripheral::Ram());
    runner_.stopRun();
    const QString text = editorText();
    std::string bytes;
    if (saveSourceOutcome() == SaveOutcome::Written) {
        // The assembler reads the file that has just been written.
        const SourceRead read = ReadSourceFile(QFile::encodeName(document_->fileName()).toStdString());
        if (!read.file) {
            dialogs_.message(this, BoxKind::Error, document_->fileName() + QStringLiteral(" : File could not be read."),
                             BoxButtons::Ok);
            // Nothing of the previous program may run as if it were this source.
            runner_.clearProgram();
            runner_.resetRegisters();
            breakpoints_->mapProgram(runner_, editorText(), false);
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
    const bool assembled = runner_.assemble(bytes, static_cast<size_t>(SavedLength(text)));
    breakpoints_->mapProgram(runner_, editorText(), assembled);
    ui_.sourceEditor->setFocus();
    document_->writableKeepingColour();
    view_->refreshListFile();
    refreshMemoryViews();
}

void MainWindow::step() {
    if (runner_.sourceChanged()) assemble();
    if (!runner_.hasProgram()) return; // nothing assembled
    lockEditor();
    view_->beginStep();
    if (!windows_->isVisible(Peripheral::Ram())) windows_->showPeripheral(Peripheral::Ram());
    if (!runner_.machine().noError()) return; // after an error stop nothing executes until a successful assembly
    view_->setExecuting(true);
    executeStep();
    refreshMemoryViews();
    view_->setExecuting(false);
    // A single step, and the last step of a run, show their displays at once.
    if (!runner_.machine().running()) view_->flushFrame();
    view_->refreshListFile();
    if (stepBackAfterWait_ != StepBackAfterWait::No) {
        const bool afterARun = stepBackAfterWait_ == StepBackAfterWait::EndedARun;
        stepBackAfterWait_ = StepBackAfterWait::No;
        takeStepBack(afterARun);
    }
}

void MainWindow::executeStep() {
    if (runner_.step() != StepResult::WaitsForKey) return;
    // IN 00: the machine stands still while the keyboard window waits (the clock and the interrupt
    // do nothing), and the user sees the state at the IN. A key gives the run back; Esc ends it.
    Machine& m = runner_.machine();
    const bool wasRunning = m.running();
    m.setRunning(false);
    view_->flushFrame();
    const std::optional<uint8_t> key = windows_->waitForKey();
    if (windows_->keyboard()->withdrawn()) {
        // Shift+F8: no key, and the IN does not execute; a run ends, and the step before is taken back.
        runner_.stopRun();
        stepBackAfterWait_ = wasRunning ? StepBackAfterWait::EndedARun : StepBackAfterWait::AfterAStep;
        return;
    }
    m.setRunning(key.has_value() && wasRunning);
    runner_.stepWithKey(key);
}

void MainWindow::run() {
    runner_.resetRegisters();
    lockEditor();
    if (runner_.sourceChanged()) assemble();
    startRun();
}

void MainWindow::continueRun() {
    lockEditor();
    if (runner_.sourceChanged()) assemble();
    startRun();
}

void MainWindow::startRun() { startRunFrom(std::nullopt); }

void MainWindow::cpuReset() {
    runner_.stopRun();
    runner_.resetRegisters();
    runner_.showCurrentInstruction();
    refreshMemoryViews();
}

void MainWindow::clockTick() {
    if (runner_.machine().running()) {
        const qint64 owed = run_.stepsOwed(ui_.cpuClock->interval());
        for (qint64 k = 0; k < owed && runner_.machine().running(); ++k) {
            if (stopsBeforeNextInstruction()) break;
            step();
            run_.stepMade();
        }
    }
    const bool running = runner_.machine().running();
    run_.tickEnded(running);
    if (view_->framePending() && !running) view_->flushFrame();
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
