// The main window's use of the settings file, printing and context help, and the configuration tab.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/Dialogs.h"
#include "workbench/Help.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/Printing.h"
#include "workbench/Settings.h"
#include "workbench/WindowSettings.h"

namespace ferrule {

namespace {

// The path is worked out anew at each call, so loading and saving meet in the same file only while
// the current directory stays the same. An absolute name comes back from filePath unchanged.
std::string CurrentDirectoryFile(const QString& name) {
    return QFile::encodeName(QDir::current().filePath(name)).toStdString();
}

} // namespace

// ---- Settings ---------------------------------------------------------------------------------

void MainWindow::loadSettings() {
    if (settings_) settings_->load(CurrentDirectoryFile(iniFileName_));
}

void MainWindow::saveSettings() {
    // Without the settings or the runner nothing is written and no message appears.
    if (!settings_ || !runner_) return;
    if (settings_->save(CurrentDirectoryFile(iniFileName_)) != WriteResult::Ok) {
        // The close goes on as if the settings had been saved.
        dialogs_.message(this, BoxKind::Error, QString::fromStdString(SettingsErrorText(iniFileName_.toStdString())),
                         BoxButtons::Ok);
    }
}

// ---- Configuration tab ----------------------------------------------------------------------------

void MainWindow::setHardwareInterval(int ms) {
    // Without a timer the call changes nothing, neither the stored interval nor the caption.
    if (!hardwareTimer_) return;
    // Stored before the caption is renewed below, because the caption is built from this field and
    // not from the timer.
    hardwareTimerInterval_ = ms;
    // A changed interval takes effect at once: the next tick comes one full interval later.
    hardwareTimer_->setInterval(ms);
    // A QTimer with interval 0 would fire on every pass of the event loop, so 0 has to stop it. A
    // later positive value starts it again.
    if (ms > 0)
        hardwareTimer_->start();
    else
        hardwareTimer_->stop(); // an interval of 0 never ticks
    showHardwareTimerCaption();
}

// The interval is cast to unsigned, so it must not be negative.
void MainWindow::showHardwareTimerCaption() {
    ui_.hardwareTimerBox->setTitle(
        QString::fromStdString(HardwareTimerCaption(static_cast<unsigned>(hardwareTimerInterval_))));
}

// ReduceInterval picks the next value. If it hands back the old one, only the caption is renewed:
// going through setHardwareInterval would restart the timer and put off the tick already under
// way.
void MainWindow::reduceHardwareInterval() {
    if (!runner_) return;
    const auto old = static_cast<unsigned>(hardwareTimerInterval_);
    const unsigned now = ReduceInterval(old);
    if (now != old)
        setHardwareInterval(static_cast<int>(now));
    else
        showHardwareTimerCaption();
}

// The counterpart of reduceHardwareInterval, with the same care not to restart the timer for an
// unchanged value.
void MainWindow::increaseHardwareInterval() {
    if (!runner_) return;
    const auto old = static_cast<unsigned>(hardwareTimerInterval_);
    const unsigned now = IncreaseInterval(old);
    if (now != old)
        setHardwareInterval(static_cast<int>(now));
    else
        showHardwareTimerCaption();
}

// Keeps three places in step: the field, the check box and, once they exist, the device windows.
// setChecked signals a toggle only when the state really changes, so setting the same value again
// sets off nothing.
void MainWindow::setOneWindowAtATime(bool on) {
    oneWindowAtATime_ = on;
    ui_.oneWindowCheckBox->setChecked(on);
    if (windows_) windows_->oneWindowAtATime = on;
}

void MainWindow::setPrintPause(bool on) {
    printPause_ = on;
    ui_.printPauseCheckBox->setChecked(on);
}

// ---- Printing -------------------------------------------------------------------------------------

void MainWindow::printSource() {
    PrintText(this, dialogs_, printer_, editorText(), ui_.sourceEditor->font(), windowTitle(), printPause_);
}

void MainWindow::printListFile() {
    // Refreshed before toPlainText below reads the view, so that the print shows the current
    // listing.
    view_->refreshListFile();
    PrintText(this, dialogs_, printer_, ui_.listView->toPlainText(), ui_.listView->font(), windowTitle(), printPause_);
}

void MainWindow::printSetup() { dialogs_.printSetupDialog(this, printer_); }

// ---- Help -----------------------------------------------------------------------------------------

void MainWindow::showHelpForSelection() {
    // Help also works before the device windows are made; there is then nothing to put away.
    if (windows_) {
        windows_->showPeripheral(Peripheral::None());
        windows_->hide(Peripheral::Ram());
    }
    QTextCursor c = ui_.sourceEditor->textCursor();
    if (c.hasSelection()) {
        // The cut to 255 characters comes before the trimming, so blanks at the start of a long
        // selection use up part of it.
        help_->HelpJump(KeywordTopic(TrimSelection(c.selectedText().left(255))));
        // Collapses the selection to its start; the next line hands the changed copy of the cursor
        // back to the editor.
        c.setPosition(c.selectionStart());
        ui_.sourceEditor->setTextCursor(c);
    } else {
        help_->HelpJump(QStringLiteral("Contents001"));
    }
}

void MainWindow::showHelpContents() { help_->HelpJump(QStringLiteral("Contents001")); }

} // namespace ferrule
