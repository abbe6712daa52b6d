// The main window: its parts made and wired (the runner and the device windows passed in), the
// keys it handles, the tabs, closing and the About box. Its controls are made in
// MainWindowControls.cpp, its menus in MainWindowMenus.cpp.

#include "workbench/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "devices/common/DeviceWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "settings/Settings.h"
#include "workbench/AboutBox.h"
#include "workbench/Breakpoints.h"
#include "workbench/DataFiles.h"
#include "workbench/Dialogs.h"
#include "workbench/FindAndGoToLine.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"
#include "workbench/SourceEditor.h"
#include "workbench/ThemeChoice.h"
#include "workbench/WindowSettings.h"
#include "workbench/Zoom.h"

namespace ferrule {

MainWindow::MainWindow(Dialogs& dialogs, QStringList args, Runner& runner, QTimer& hardwareTimer, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), runner_(runner), hardwareTimer_(hardwareTimer), args_(std::move(args)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Untitled"));
    setFont(CourierFont(13));
    resize(640, 480);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    createPanelTop();
    createNotebook();
    layout->addWidget(ui_.panelTop);
    layout->addWidget(ui_.notebook, 1);
    createMenu();
    zoom_ = std::make_unique<Zoom>(ui_.viewMenu);
    connect(zoom_.get(), &Zoom::percentChanged, this, &MainWindow::applyZoom);
    zoom_->largestPercent = [this] { return largestFittingZoom(); };
    theme_ = std::make_unique<ThemeChoice>(ui_.viewMenu, ui_.configurationPage);
    layout_.place(theme_->box, {8, 172, 345, 57});
    const QRect themeButtons[3] = {{16, 24, 95, 21}, {111, 24, 80, 21}, {191, 24, 150, 21}};
    for (size_t i = 0; i < theme_->buttons.size(); ++i) layout_.place(theme_->buttons[i], themeButtons[i]);
    connect(theme_.get(), &ThemeChoice::themeChanged, this, &MainWindow::applyTheme);

    ui_.cpuClock = new QTimer(this);
    ui_.cpuClock->setObjectName(QStringLiteral("TimerCPU"));
    ui_.cpuClock->setTimerType(Qt::PreciseTimer); // 2 ms must give about 500 steps a second
    ui_.cpuClock->setInterval(128);
    connect(ui_.cpuClock, &QTimer::timeout, this, &MainWindow::clockTick);
    ui_.cpuClock->start();

    breakpoints_ = std::make_unique<Breakpoints>(*ui_.sourceEditor);
    connect(ui_.sourceEditor, &SourceEditor::breakpointsChanged, this, [this] { breakpoints_->marksChanged(); });
    document_ = std::make_unique<SourceDocument>(this, dialogs_, *ui_.sourceEditor);
    finder_ = std::make_unique<FindAndGoToLine>(this, dialogs_, *ui_.sourceEditor);
    connect(finder_.get(), &FindAndGoToLine::sourcePageRequested, this, &MainWindow::showSourceTab);
    connect(finder_.get(), &FindAndGoToLine::notFound, this, &MainWindow::showNotFound);

    const QString exe = QCoreApplication::applicationFilePath();
    helpFileName_ = FindHelpFile(exe);
    examplesFolder_ = FindExamplesFolder(exe);
    iniFileName_ = QString::fromStdString(IniFileNameFor(exe.toStdString()));
    help_ = std::make_unique<HelpViewer>(this);
    help_->setHelpFile(helpFileName_);

    // The device windows in the start-up order: the keyboard window, the About box, the RAM window
    // and the windows of the devices.
    auto* keyboard = new KeyboardWindow(this);
    aboutBox_ = new AboutBox(this);
    aboutBox_->setZoom(zoom_->percent());
    windows_ = std::make_unique<DeviceWindows>(
        DeviceContext{runner_.devices(), runner_.machine(), &runner_.sourceMap()}, this, keyboard);
    view_ = std::make_unique<MachineView>(
        this, dialogs_, runner_, *windows_,
        MachineView::Widgets{ui_.registerLines, ui_.statusLine, ui_.sourceEditor, ui_.listView});
    connect(view_.get(), &MachineView::sourcePageRequested, this, &MainWindow::showSourceTab);
    connect(view_.get(), &MachineView::runEnded, this, &MainWindow::setEditorEditing);
    ui_.statusClear = view_->statusClearTimer();
    // Only a change of the text itself counts as an edit, not a change of its colours.
    connect(ui_.sourceEditor, &SourceEditor::sourceEdited, this, [this] {
        view_->sourceTextChanged();
        runner_.setSourceChanged(true);
    });
    runner_.setHistory(&history_);
    settings_ = std::make_unique<WindowSettings>(*this, *windows_);
    windows_->oneWindowAtATime = oneWindowAtATime_;
    // F1 in the keyboard window or a device window: the window's help topic.
    const auto showTopic = [this](int topic) { help_->showTopicNumber(topic); };
    connect(windows_->keyboard(), &KeyboardWindow::helpRequested, this, showTopic);
    for (const DeviceWindowRow& row : kDeviceWindows)
        connect(windows_->device(row.id), &DeviceWindow::helpRequested, this, showTopic);
    hardwareTimer_.setTimerType(Qt::PreciseTimer);
    connect(&hardwareTimer_, &QTimer::timeout, this, [this] { runner_.timerInterrupt(); });
    setHardwareInterval(hardwareTimerInterval_);
    // The register lines as the machine holds them after its creation.
    runner_.resetRegisters();

    // F9, Esc and F1 act whichever control of this window has the focus.
    qApp->installEventFilter(this);
    document_->setLook(false);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    ui_.cpuClock->stop();
    hardwareTimer_.disconnect(this);
    view_.reset(); // the runner without a display from here on
    runner_.setHistory(nullptr);
}

// ---- Events and keys ------------------------------------------------------------------------------

bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activateFirstTime();
    if (e->type() == QEvent::Show && firstActivation_) {
        // Without a window manager the window may never be activated; the start-up work is done
        // all the same, a moment after the window first shows.
        QTimer::singleShot(250, this, &MainWindow::activateFirstTime);
    }
    return QMainWindow::event(e);
}

void MainWindow::activateFirstTime() {
    if (!firstActivation_) return;
    loadSettings();
    firstActivation_ = false;
    loadCommandLineFile();
    showSourceTab();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_.panelTop && e->type() == QEvent::Resize) panelResized();
    // A new font (the zoom's) keeps the tab stops at 8 characters.
    if (e->type() == QEvent::FontChange && (watched == ui_.sourceEditor || watched == ui_.listView))
        setTabStops(static_cast<QPlainTextEdit*>(watched));
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, e);
    auto* w = static_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(e);
    if (debugKey(w, *key)) return true;
    if (w->window() != this) return false;
    // F9, Esc and F1 act whatever Shift, Ctrl or Alt is held with them.
    if (handleKey(key->key())) return true;
    // The clipboard keys obey the same tab rule as their menu items, also inside the list view.
    if (key->matches(QKeySequence::Copy)) return copy(), true;
    if (key->matches(QKeySequence::Cut)) return cut(), true;
    if (key->matches(QKeySequence::Paste)) return paste(), true;
    return false;
}

bool MainWindow::handleKey(int key) {
    switch (key) {
    case Qt::Key_F9: run(); return true;
    case Qt::Key_Escape: stopRun(); return true;
    case Qt::Key_F1: showHelpForSelection(); return true;
    default: return false;
    }
}

void MainWindow::notebookClicked() {
    const QString caption = ui_.notebook->tabText(ui_.notebook->currentIndex());
    if (caption == QLatin1String("So&urce"))
        ui_.sourceEditor->setFocus();
    else if (caption == QLatin1String("L&ist File"))
        ui_.listView->setFocus();
}

void MainWindow::showSourceTab() {
    ui_.notebook->setCurrentWidget(ui_.sourceEditor);
    ui_.sourceEditor->setFocus();
}

bool MainWindow::sourceTabShowing() const { return ui_.notebook->currentWidget() == ui_.sourceEditor; }

void MainWindow::closeEvent(QCloseEvent* e) {
    if (!closeQuery()) {
        e->ignore();
        return;
    }
    closeProgram();
    e->accept();
    emit formClosed();
}

void MainWindow::closeProgram() { runner_.clearProgram(); }

QString MainWindow::statusText() const { return view_->statusText(); }

void MainWindow::stopRun() { runner_.stopRun(); }

void MainWindow::showAbout() {
    // Centred on the screen.
    if (const QScreen* s = this->screen()) {
        QRect place = aboutBox_->frameGeometry();
        place.moveCenter(s->availableGeometry().center());
        aboutBox_->move(place.topLeft());
    }
    aboutBox_->exec();
}

} // namespace ferrule
