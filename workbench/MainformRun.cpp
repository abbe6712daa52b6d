// The Assemble command and run control: Step, Run, Continue, CPU Reset, the CPU clock, and what the
// machine asks of the main window while it runs.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "devices/Maze.h"
#include "devices/PeripheralWindows.h"
#include "devices/Stepper.h"
#include "machine/Taaa.h"
#include "workbench/Dialogs.h"
#include "workbench/Mainform.h"

namespace ferrule {

void TFormMain::ButtonAssembleClick() {
    if (!machine_) return;
    Taaa& m = *machine_;
    windows_->hide(Peripheral::Ram);
    m.StopRun();
    const QString text = editorText();
    std::string bytes;
    if (SaveSourceOutcome() == SaveOutcome::Written) {
        // The assembler reads the file that has just been written.
        const std::optional<std::string> block = Taaa::ReadSourceBlock(QFile::encodeName(fileName_).toStdString());
        if (!block) {
            dialogs_.message(this, BoxKind::Error, fileName_ + QStringLiteral(" : File could not be read."),
                             BoxButtons::Ok);
            // Nothing of the previous program may run as if it were this source.
            m.ClearTokens();
            m.ResetRegisters();
            ShowSourceTab();
            SetEditorEditing();
            RefreshMemoryViews();
            return;
        }
        bytes = *block;
    } else {
        // No file holds the text (the naming was declined or the write failed): assemble the editor's
        // text exactly as it would have been saved.
        const QByteArray saved = FileBytes(text);
        bytes.assign(saved.constData(), static_cast<size_t>(qMin<qsizetype>(saved.size(), kReadBlock)));
    }
    ShowSourceTab();
    memoSource->setReadOnly(true); // during the assembly; the colour stays
    m.AssembleSource(bytes, static_cast<size_t>(SavedLength(text)));
    memoSource->setFocus();
    memoSource->setReadOnly(false);
    locked_ = false;
    RefreshListFile();
    RefreshMemoryViews();
}

void TFormMain::Step() {
    if (!machine_) return;
    Taaa& m = *machine_;
    if (m.sourceChanged) ButtonAssembleClick();
    if (m.tokenHead == nullptr) return; // nothing assembled
    LockEditor();
    resetRegisterHighlights();
    if (!windows_->isVisible(Peripheral::Ram)) windows_->ShowPeripheral(Peripheral::Ram);
    if (!m.noError) return; // after an error stop nothing executes until a successful assembly
    executing_ = true;
    m.ExecuteInstruction();
    m.ShowCurrentInstruction();
    RefreshMemoryViews();
    executing_ = false;
    // A single step, and the last step of a run, show their displays at once.
    if (!m.running) FlushFrame();
    if (listDirty_) RefreshListFile();
}

void TFormMain::Run() {
    if (!machine_) return;
    machine_->ResetRegisters();
    LockEditor();
    if (machine_->sourceChanged) ButtonAssembleClick();
    StartRun();
}

void TFormMain::Continue() {
    if (!machine_) return;
    LockEditor();
    if (machine_->sourceChanged) ButtonAssembleClick();
    StartRun();
}

void TFormMain::StartRun() {
    if (machine_->tokenHead == nullptr || !machine_->noError) return;
    LockEditor();
    machine_->running = true; // the first instruction executes at the next tick of TimerCPU
}

void TFormMain::CpuReset() {
    if (!machine_) return;
    machine_->StopRun();
    machine_->ResetRegisters();
    machine_->ShowCurrentInstruction();
    RefreshMemoryViews();
}

void TFormMain::TimerCPUTimer() {
    if (machine_ && machine_->running) {
        // A tick comes late while a frame paints, and the clock drops the ticks it missed: the steps
        // they owed are made up at this tick, a few at most, so that a run keeps the clock's pace.
        // After a longer hold-up (a window moved, a box shown) the count starts afresh instead.
        const int interval = qMax(1, TimerCPU->interval());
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
        for (qint64 k = 0; k < owed && machine_ && machine_->running; ++k) {
            Step();
            ++paceSteps_;
        }
    }
    paceRunning_ = machine_ && machine_->running;
    if (framePending_ && !paceRunning_) FlushFrame();
}

void TFormMain::SetCpuInterval(int ms) {
    TimerCPU->setInterval(ms);
    if (ms > 0) TimerCPU->start();
    else TimerCPU->stop(); // an interval of 0 never ticks
}

void TFormMain::ButtonSlowClick() { SetCpuInterval(qMin(TimerCPU->interval() * 2, 4096)); }

void TFormMain::ButtonFastClick() { SetCpuInterval(qMax(TimerCPU->interval() / 2, 2)); }

void TFormMain::RefreshMemoryViews() {
    if (!windows_) return;
    if (DeferToFrame()) {
        pendingMemory_ = true;
        return;
    }
    windows_->RefreshMemoryViews();
}

// ---- Frames of a continuous run -------------------------------------------------------------------

bool TFormMain::DeferToFrame() {
    if (flushing_) return false;
    if (machine_ == nullptr || !machine_->running) {
        // The run ended inside this step (the snake at the edge): what is pending goes first, so
        // that this change lands on top of it.
        if (framePending_) FlushFrame();
        return false;
    }
    if (!framePending_) {
        framePending_ = true;
        pendingHighlight_ = highlighted_;
    }
    if (!frameTimer_->isActive()) frameTimer_->start();
    return true;
}

// Brings every display up to date with the machine: the register lines with the highlights of the
// last step, the status line, the source selection, the RAM and VDU windows and the device windows
// that changed. The machine and the device models are always current; only their showing waits.
void TFormMain::FlushFrame() {
    if (!machine_ || !machine_->running) frameTimer_->stop();
    if (!framePending_ || flushing_) return;
    flushing_ = true;
    framePending_ = false;
    for (size_t i = 0; i < 7; ++i) {
        if (pendingLine_[i])
            registerLabels[i]->setText(QString::fromLatin1(Taaa::RegisterLine(static_cast<int>(i), pendingValue_[i])));
        pendingLine_[i] = false;
        if (highlighted_[i] != pendingHighlight_[i]) SetRegisterBackground(static_cast<int>(i), pendingHighlight_[i]);
    }
    if (pendingStatus_) {
        pendingStatus_ = false;
        ApplyStatus(pendingCaption_, pendingBack_, pendingFore_);
    }
    if (pendingSelection_) {
        pendingSelection_ = false;
        ApplySelection(pendingSrcStart_, pendingSrcLen_);
    }
    if (windows_) {
        if (pendingMemory_) windows_->RefreshMemoryViews();
        for (size_t k = 0; k < pendingDevice_.size(); ++k) {
            if (!pendingDevice_[k]) continue;
            const auto which = static_cast<Peripheral>(k);
            // The maze and the stepper motor drew each change into their pictures already.
            if (which == Peripheral::Maze || which == Peripheral::Stepper) {
                if (QWidget* w = windows_->window(which)) w->update();
            } else {
                windows_->deviceChanged(which);
            }
        }
    }
    pendingMemory_ = false;
    pendingDevice_.fill(false);
    flushing_ = false;
}

// ---- What the machine asks of the window ----------------------------------------------------------

void TFormMain::selectSource(int srcStart, int srcLen) {
    if (DeferToFrame()) {
        pendingSelection_ = true;
        pendingSrcStart_ = srcStart;
        pendingSrcLen_ = srcLen;
        return;
    }
    ApplySelection(srcStart, srcLen);
}

std::pair<int, int> TFormMain::EditorRange(int srcStart, int srcLen) {
    // Positions count each line break of the editor's text as it stands as two characters, so a
    // selection made after the text was changed lands where the same count puts it in the new text.
    if (positionsStale_) {
        positions_.Build(editorText());
        positionsStale_ = false;
    }
    const int last = memoSource->document()->characterCount() - 1;
    const int from = qBound(0, positions_.ToEditor(srcStart), last);
    const int to = qBound(from, positions_.ToEditor(srcStart + qMax(srcLen, 0)), last);
    return {from, to};
}

void TFormMain::ApplySelection(int srcStart, int srcLen) {
    const auto [from, to] = EditorRange(srcStart, srcLen);
    QTextCursor c = memoSource->textCursor();
    if (c.anchor() == from && c.position() == to) return;
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memoSource->setTextCursor(c);
    memoSource->ensureCursorVisible();
}

std::optional<std::string> TFormMain::selectedSourceText() {
    // A selection waiting for the frame is the one the editor is about to show.
    QTextCursor c = memoSource->textCursor();
    if (pendingSelection_) {
        const auto [from, to] = EditorRange(pendingSrcStart_, pendingSrcLen_);
        c = QTextCursor(memoSource->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
    }
    // The editor holds one character per byte; its paragraph separators stand for CR LF.
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TFormMain::showSourcePage() { ShowSourceTab(); }

void TFormMain::showPeripheral(Peripheral which) {
    if (windows_) windows_->ShowPeripheral(which);
}

void TFormMain::deviceChanged(Peripheral which) {
    if (!windows_) return;
    if (DeferToFrame()) {
        if (which == Peripheral::Vdu || which == Peripheral::Ram) {
            pendingMemory_ = true;
            return;
        }
        // These two draw each change over the previous picture: drawn now, repainted with the frame.
        if (which == Peripheral::Maze) windows_->maze()->DrawSnake();
        if (which == Peripheral::Stepper) windows_->stepper()->DrawMotor();
        pendingDevice_[static_cast<size_t>(which)] = true;
        return;
    }
    windows_->deviceChanged(which);
}

void TFormMain::divideByZero() {
    FlushFrame();
    dialogs_.message(this, BoxKind::Error, QStringLiteral("Divide by zero error."), BoxButtons::Ok);
}

void TFormMain::waitForKey() {
    // The user sees the state at the IN while the keyboard window waits.
    FlushFrame();
    if (windows_) windows_->waitForKey();
}

void TFormMain::beep() { QApplication::beep(); }

void TFormMain::blockReadError() {
    dialogs_.message(this, BoxKind::Error, QStringLiteral("Block read error"), BoxButtons::Ok);
}

void TFormMain::listChanged() {
    // Many lines arrive during an assembly; the view is rewritten once they are all there.
    listDirty_ = true;
    if (!listTimer_->isActive()) listTimer_->start();
}

void TFormMain::RefreshListFile() {
    listTimer_->stop();
    if (!listDirty_ || !machine_) return;
    listDirty_ = false;
    const std::string text = machine_->ListText("\n");
    MemoList->setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace ferrule
