// The main window's use of the settings file, printing and context help, and the configuration tab.

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "devices/Keybin.h"
#include "devices/PeripheralWindows.h"
#include "devices/ramHex.h"
#include "machine/Taaa.h"
#include "workbench/Dialogs.h"
#include "workbench/Help.h"
#include "workbench/Mainform.h"
#include "workbench/Printing.h"
#include "workbench/Settings.h"
#include "workbench/formAbt.h"

namespace ferrule {

namespace {

// The outer size includes the title bar and borders. LoadSettings passes five of these to
// SettingsDefaults, so the defaults follow the size the windows really have.
OuterSize OuterOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.width(), frame.height()};
}

// The order is top, left, width, height, not QRect's x before y. FromBounds and ToBounds rely on
// the same order.
WindowPlace PlaceOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

// Top and Left place the window's frame; Width and Height are its outer size.
void ApplyPlace(QWidget* w, const WindowPlace& place, bool withSize) {
    // resize() sets the inner size, so the frame's share is taken off first. With a frame 416 wide
    // around an inner width of 400, a stored width of 400 gives resize(384). The result is kept at
    // 1 or more, even for a stored size smaller than the frame.
    if (withSize) {
        const QRect frame = w->frameGeometry();
        const int extraW = frame.width() - w->width();
        const int extraH = frame.height() - w->height();
        w->resize(qMax(1, place.width - extraW), qMax(1, place.height - extraH));
    }
    // For a top-level window move() places the corner of the frame, so no correction is needed
    // here.
    w->move(place.left, place.top);
}

WindowPlace FromBounds(const WindowBounds& b) { return {b.top, b.left, b.width, b.height}; }

// Each value is narrowed to 16 bits, so a place must lie within -32768..32767 to come through
// unchanged.
WindowBounds ToBounds(const WindowPlace& p) {
    return {static_cast<int16_t>(p.top), static_cast<int16_t>(p.left), static_cast<int16_t>(p.width),
            static_cast<int16_t>(p.height)};
}

// The name is resolved against the current directory at the moment of the call. Loading and saving
// meet the same file only while that directory stays the same; an absolute name is used as it is.
std::string CurrentDirectoryFile(const QString& name) {
    return QFile::encodeName(QDir::current().filePath(name)).toStdString();
}

} // namespace

// ---- Settings ---------------------------------------------------------------------------------

void TFormMain::LoadSettings() {
    // AttachMachine must have run before this, as windows_ is used without a check.
    PeripheralWindows& w = *windows_;
    const SettingsValues defaults =
        SettingsDefaults(OuterOf(w.window(Peripheral::TrafficLights)), OuterOf(w.window(Peripheral::SevenSegment)),
                         OuterOf(w.window(Peripheral::Stepper)), OuterOf(w.window(Peripheral::Maze)),
                         OuterOf(w.window(Peripheral::Heater)));
    const SettingsValues s = ReadSettingsFile(CurrentDirectoryFile(iniFileName), defaults);

    ApplyPlace(this, s.mainWindow, true);
    ApplyPlace(w.keyboard(), s.keybWindow, true);
    TFormRamHex* ram = w.ram();
    // The bounds are read back after being applied, so normalBounds holds what the window reports,
    // not what the file asked for. The source bounds are only stored here.
    ram->applyBounds(ToBounds(s.ramNormal));
    ram->normalBounds = ram->currentBounds();
    ram->sourceBounds = ToBounds(s.ramSource);
    ApplyPlace(w.window(Peripheral::Vdu), s.vdu, true);
    const std::pair<Peripheral, const WindowPlace*> fixed[5] = {{Peripheral::TrafficLights, &s.tlight},
                                                                {Peripheral::SevenSegment, &s.sevSeg},
                                                                {Peripheral::Stepper, &s.stepper},
                                                                {Peripheral::Maze, &s.maze},
                                                                {Peripheral::Heater, &s.heat}};
    // These five get only their position; their size is left alone and a stored one is ignored.
    for (const auto& [which, place] : fixed) ApplyPlace(w.window(which), *place, false);

    SetCpuInterval(static_cast<int>(s.cpuInterval));
    oneWindowAtATime = s.oneWindowAtATime;
    // The flag is held here and in the peripheral windows. The two copies must agree, so
    // CheckBoxCLOClick also writes both.
    w.oneWindowAtATime = oneWindowAtATime;
    CheckBoxCLO->setChecked(oneWindowAtATime);
    printPause = s.printPause;
    CheckBoxPrintPause->setChecked(printPause);
    SetHWInterval(static_cast<int>(s.hwInterval));
}

// Needs both the machine and the windows; SaveSettings checks for them before calling.
SettingsValues TFormMain::CurrentSettings() const {
    const PeripheralWindows& w = *windows_;
    SettingsValues s;
    s.mainWindow = PlaceOf(this);
    s.keybWindow = PlaceOf(w.keyboard());
    // Both RAM places come from the remembered bounds, not from the window's present frame as for
    // the others.
    s.ramNormal = FromBounds(w.ram()->normalBounds);
    s.ramSource = FromBounds(w.ram()->sourceBounds);
    s.vdu = PlaceOf(w.window(Peripheral::Vdu));
    s.tlight = PlaceOf(w.window(Peripheral::TrafficLights));
    s.sevSeg = PlaceOf(w.window(Peripheral::SevenSegment));
    s.stepper = PlaceOf(w.window(Peripheral::Stepper));
    s.maze = PlaceOf(w.window(Peripheral::Maze));
    s.heat = PlaceOf(w.window(Peripheral::Heater));
    // A stopped QTimer still returns its interval, so a setting of 0 is saved as 0.
    s.cpuInterval = static_cast<unsigned>(TimerCPU->interval());
    s.hwInterval = static_cast<unsigned>(machine_->hwTimerInterval);
    s.oneWindowAtATime = oneWindowAtATime;
    s.printPause = printPause;
    return s;
}

void TFormMain::SaveSettings() {
    // Before AttachMachine there is nothing to collect, and the settings file is left untouched.
    if (!windows_ || !machine_) return;
    if (WriteSettingsFile(CurrentDirectoryFile(iniFileName), CurrentSettings()) != WriteResult::Ok) {
        // The close goes on as if the settings had been saved.
        dialogs_.message(this, BoxKind::Error, QString::fromStdString(SettingsErrorText(iniFileName.toStdString())),
                         BoxButtons::Ok);
    }
}

// ---- Configuration tab ----------------------------------------------------------------------------

void TFormMain::SetHWInterval(int ms) {
    if (!machine_ || !timerHW_) return;
    // The machine's copy is the one that the caption, the two interval buttons and CurrentSettings
    // read, so it is set before ShowHWCaption runs.
    machine_->hwTimerInterval = ms;
    // A changed interval takes effect at once: the next tick comes one full interval later.
    timerHW_->setInterval(ms);
    if (ms > 0) timerHW_->start();
    else timerHW_->stop(); // an interval of 0 never ticks
    ShowHWCaption();
}

void TFormMain::ShowHWCaption() {
    GroupBoxHWT->setTitle(QString::fromStdString(HardwareTimerCaption(static_cast<unsigned>(machine_->hwTimerInterval))));
}

void TFormMain::ButtonIntervalReduceClick() {
    if (!machine_) return;
    const unsigned old = static_cast<unsigned>(machine_->hwTimerInterval);
    const unsigned now = ReduceInterval(old);
    // An unchanged value must not go through SetHWInterval: start() would restart the running
    // timer and put off its next tick.
    if (now != old) SetHWInterval(static_cast<int>(now));
    else ShowHWCaption();
}

void TFormMain::ButtonIntervalIncreaseClick() {
    if (!machine_) return;
    const unsigned old = static_cast<unsigned>(machine_->hwTimerInterval);
    const unsigned now = IncreaseInterval(old);
    if (now != old) SetHWInterval(static_cast<int>(now));
    else ShowHWCaption();
}

void TFormMain::CheckBoxCLOClick() {
    oneWindowAtATime = CheckBoxCLO->isChecked();
    // Without the windows only this form's copy changes; LoadSettings hands the flag on later.
    if (windows_) windows_->oneWindowAtATime = oneWindowAtATime;
}

void TFormMain::CheckBoxPrintPauseClick() { printPause = CheckBoxPrintPause->isChecked(); }

// ---- Printing -------------------------------------------------------------------------------------

void TFormMain::MenuFilePrintSourceClick() {
    // Prints the editor's present text, unsaved edits included, not the file on disk.
    PrintText(this, dialogs_, printer_, editorText(), memoSource->font(), windowTitle(), printPause);
}

void TFormMain::MenuFilePrintListFileClick() {
    // listChanged leaves the view to be rewritten by a timer, so lines still waiting are brought
    // in first; otherwise they would be missing on paper.
    RefreshListFile();
    PrintText(this, dialogs_, printer_, MemoList->toPlainText(), MemoList->font(), windowTitle(), printPause);
}

// The same printer_ object is handed to both print commands.
void TFormMain::MenuFilePrintSetupClick() { dialogs_.printSetupDialog(this, printer_); }

// ---- Help -----------------------------------------------------------------------------------------

void TFormMain::ShowHelpForSelection() {
    showPeripheral(Peripheral::None);
    if (windows_) windows_->hide(Peripheral::Ram);
    QTextCursor c = memoSource->textCursor();
    if (c.hasSelection()) {
        // Only the first 255 characters of the selection are looked up, so a selection of 300
        // loses its last 45.
        help_->HelpJump(KeywordTopic(TrimSelection(c.selectedText().left(255))));
        // Moving without KeepAnchor drops the selection: one from 10 to 15 leaves the cursor at
        // 10, whichever way it was made. Calling this again then opens the contents. textCursor()
        // returned a copy, so it must be set back.
        c.setPosition(c.selectionStart());
        memoSource->setTextCursor(c);
    } else {
        help_->HelpJump(QStringLiteral("Contents001"));
    }
}

// Opens the same topic as help without a selection, but leaves the windows and the editor's
// selection as they are.
void TFormMain::MenuHelpContentsClick() { help_->HelpJump(QStringLiteral("Contents001")); }

} // namespace ferrule
