// The main window's use of the settings file, and the configuration tab: the hardware timer's interval,
// one window at a time, the print pause and the editor's two looks.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "devices/common/DeviceWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "settings/Settings.h"
#include "workbench/Dialogs.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/WindowSettings.h"

namespace ferrule {

namespace {

// Resolves the name against the process's current directory at each call, so a change of directory
// between load and save would make them use different files. An absolute name comes through
// unchanged.
std::string CurrentDirectoryFile(const QString& name) {
    return QFile::encodeName(QDir::current().filePath(name)).toStdString();
}

} // namespace

// ---- Settings ---------------------------------------------------------------------------------

void MainWindow::loadSettings() {
    const std::string path = CurrentDirectoryFile(iniFileName_);
    // Runs before the load and takes the start time, so the clean-up and the load work on the same
    // path.
    RemoveStraySettingsTemporaries(path, startedAt_);
    settings_->load(path); // the defaults, when the file is too large
    // Kept for the rest of the session: saveSettings reads this flag and doesn't measure the file
    // again.
    settingsTooLarge_ = SettingsFileTooLarge(path);
    if (settingsTooLarge_)
        dialogs_.message(this, BoxKind::Warning,
                         QString::fromStdString(SettingsTooLargeText(iniFileName_.toStdString())), BoxButtons::Ok);
}

// Returns nothing, so a caller can't tell a failed write from a good one; the box is the only sign
// of it.
void MainWindow::saveSettings() {
    // A file too large to be read is left as it is; the box at start-up said so.
    if (settingsTooLarge_) return;
    const WriteResult written = settings_->save(CurrentDirectoryFile(iniFileName_));
    // TooLarge passes without a box, as Ok does; each other result shows the error.
    if (written != WriteResult::Ok && written != WriteResult::TooLarge) {
        // The close goes on as if the settings had been saved.
        dialogs_.message(this, BoxKind::Error, QString::fromStdString(SettingsErrorText(iniFileName_.toStdString())),
                         BoxButtons::Ok);
    }
}

// ---- Configuration tab ----------------------------------------------------------------------------

void MainWindow::createConfiguration() {
    // Made without a parent: createNotebook hands the page to addTab, and the notebook owns it
    // from then on.
    ui_.configurationPage = new QWidget;
    ui_.configurationPage->setObjectName(QStringLiteral("PageConfiguration"));
    // The 5000 only fills the caption until setHardwareInterval puts the real interval there; no
    // timer is started here.
    ui_.hardwareTimerBox = new QGroupBox(QString::fromStdString(HardwareTimerCaption(5000)), ui_.configurationPage);
    ui_.hardwareTimerBox->setObjectName(QStringLiteral("GroupBoxHWT"));
    ui_.hardwareTimerBox->setToolTip(QStringLiteral("INTERVAL BETWEEN HARDWARE TIMER INTERRUPTS"));
    layout_.place(ui_.hardwareTimerBox, {8, 8, 345, 57});
    const QFont buttonFont = SansFont(12);
    // The buttons are children of the group box, so their places count from its corner: {16, 22}
    // in a box at {8, 8} comes to 24, 30 on the page at 100%.
    const auto button = [&](const char* name, const char* caption, QRect place) {
        auto* b = new QPushButton(QString::fromLatin1(caption), ui_.hardwareTimerBox);
        b->setObjectName(QString::fromLatin1(name));
        layout_.place(b, place, buttonFont);
        return b;
    };
    ui_.intervalReduceButton = button("ButtonIntervalReduce", "Reduce", {16, 22, 75, 25});
    ui_.intervalIncreaseButton = button("ButtonIntervalIncrease", "Increase", {104, 22, 75, 25});
    connect(ui_.intervalReduceButton, &QPushButton::clicked, this, &MainWindow::reduceHardwareInterval);
    connect(ui_.intervalIncreaseButton, &QPushButton::clicked, this, &MainWindow::increaseHardwareInterval);

    const auto checkBox = [&](const char* name, const char* caption, const char* hint, QRect place) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), ui_.configurationPage);
        c->setObjectName(QString::fromLatin1(name));
        c->setToolTip(QString::fromLatin1(hint));
        layout_.place(c, place); // its font is the window's
        return c;
    };
    ui_.oneWindowCheckBox = checkBox("CheckBoxCLO", "Show only one peripheral at a time",
                                     "SELECT TO MINIMISE SCREEN CLUTTER", {8, 76, 345, 17});
    // Ticks the box only. The field and the device windows get their value from
    // setOneWindowAtATime, which this doesn't call.
    ui_.oneWindowCheckBox->setChecked(true);
    // Connected to clicked, which setChecked doesn't emit, so the slot can set its own box without
    // being called again.
    connect(ui_.oneWindowCheckBox, &QCheckBox::clicked, this, &MainWindow::setOneWindowAtATime);
    ui_.printPauseCheckBox = checkBox("CheckBoxPrintPause", "Pause before printing each page.",
                                      "SELECT IF YOU FEED PRINTER PAPER MANUALLY", {8, 100, 345, 17});
    connect(ui_.printPauseCheckBox, &QCheckBox::clicked, this, &MainWindow::setPrintPause);
    createEditorOptions();
}

// Below the controls above: the source editor's two looks, both on until the settings say otherwise.
void MainWindow::createEditorOptions() {
    // Differs from the helper in createConfiguration in ticking each box as it is made;
    // lineNumbers_ and syntaxColouring_ aren't touched.
    const auto checkBox = [&](const char* name, const char* caption, const char* hint, QRect place) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), ui_.configurationPage);
        c->setObjectName(QString::fromLatin1(name));
        c->setToolTip(QString::fromLatin1(hint));
        layout_.place(c, place); // its font is the window's
        c->setChecked(true);
        return c;
    };
    ui_.lineNumbersCheckBox =
        checkBox("CheckBoxLineNumbers", "Line numbers", "SHOW LINE NUMBERS BESIDE THE SOURCE", {8, 124, 345, 17});
    connect(ui_.lineNumbersCheckBox, &QCheckBox::clicked, this, &MainWindow::setLineNumbers);
    ui_.syntaxColouringCheckBox =
        checkBox("CheckBoxSyntaxColouring", "Syntax colouring",
                 "COLOUR INSTRUCTIONS, REGISTERS, NUMBERS, LABELS AND COMMENTS", {8, 148, 345, 17});
    connect(ui_.syntaxColouringCheckBox, &QCheckBox::clicked, this, &MainWindow::setSyntaxColouring);
}

// Serves the box's click and direct calls alike: after a click the box already shows the value,
// after a direct call it is brought into line. The source editor must exist by then.
void MainWindow::setLineNumbers(bool on) {
    lineNumbers_ = on;
    ui_.lineNumbersCheckBox->setChecked(on);
    ui_.sourceEditor->setLineNumbersShown(on);
}

// Keeps field, box and editor in step, as setLineNumbers does, and likewise needs the source
// editor to be there.
void MainWindow::setSyntaxColouring(bool on) {
    syntaxColouring_ = on;
    ui_.syntaxColouringCheckBox->setChecked(on);
    ui_.sourceEditor->setColouring(on);
}

// Takes milliseconds and is the one place here that changes the interval, so field, timer and
// caption stay together.
void MainWindow::setHardwareInterval(int ms) {
    hardwareTimerInterval_ = ms;
    // A changed interval takes effect at once: the next tick comes one full interval later.
    hardwareTimer_.setInterval(ms);
    // A QTimer with an interval of 0 would fire on every pass of the event loop, so 0 has to stop
    // it.
    if (ms > 0)
        hardwareTimer_.start();
    else
        hardwareTimer_.stop(); // an interval of 0 never ticks
    showHardwareTimerCaption();
}

void MainWindow::showHardwareTimerCaption() {
    ui_.hardwareTimerBox->setTitle(
        QString::fromStdString(HardwareTimerCaption(static_cast<unsigned>(hardwareTimerInterval_))));
}

// When ReduceInterval gives back the same value, only the caption is redrawn; the timer isn't
// restarted, so the tick under way keeps its time.
void MainWindow::reduceHardwareInterval() {
    const auto old = static_cast<unsigned>(hardwareTimerInterval_);
    const unsigned now = ReduceInterval(old);
    if (now != old)
        setHardwareInterval(static_cast<int>(now));
    else
        showHardwareTimerCaption();
}

// The mirror of reduceHardwareInterval: an unchanged value leaves the running countdown alone.
void MainWindow::increaseHardwareInterval() {
    const auto old = static_cast<unsigned>(hardwareTimerInterval_);
    const unsigned now = IncreaseInterval(old);
    if (now != old)
        setHardwareInterval(static_cast<int>(now));
    else
        showHardwareTimerCaption();
}

// The setting is held three times, in the field, the box and the device windows; change it through
// here or they drift apart.
void MainWindow::setOneWindowAtATime(bool on) {
    oneWindowAtATime_ = on;
    ui_.oneWindowCheckBox->setChecked(on);
    windows_->oneWindowAtATime = on;
}

// Only the field and the box change; no device is told here, so printPause_ has to be read when it
// is needed.
void MainWindow::setPrintPause(bool on) {
    printPause_ = on;
    ui_.printPauseCheckBox->setChecked(on);
}

} // namespace ferrule
