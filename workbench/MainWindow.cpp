// The main window: its controls and menus, the keys it handles, the tabs, the editor's looks and the
// About box.

#include "workbench/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/common/DeviceWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "settings/Settings.h"
#include "workbench/AboutBox.h"
#include "workbench/Breakpoints.h"
#include "workbench/DataFiles.h"
#include "workbench/Dialogs.h"
#include "workbench/FindAndGoToLine.h"
#include "workbench/Glyphs.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"
#include "workbench/SourceEditor.h"
#include "workbench/ThemeChoice.h"
#include "workbench/WindowSettings.h"
#include "workbench/Zoom.h"

namespace ferrule {

namespace {

QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// A label whose background the palette decides, at its place in the layout.
QLabel* MakeLabel(QWidget* parent, ZoomLayout& layout, const char* name, QRect place, ZoomLayout::FontAt font,
                  const QString& hint) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout.place(label, place, std::move(font));
    label->setToolTip(hint);
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The picture buttons' grid: three columns right of the register lines.
QRect PictureButtonPlace(int slot) { return {288 + 24 * (slot % 3), 3 + 23 * (slot / 3), 23, 23}; }

QToolButton* MakePictureButton(QWidget* parent, ZoomLayout& layout, const char* name, const QIcon& picture,
                               const char* hint, int slot, const QString& accessibleName) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    layout.place(b, PictureButtonPlace(slot));
    b->setIcon(picture);
    b->setIconSize({16, 16});
    b->setToolTip(QString::fromLatin1(hint));
    // A click leaves the focus in the editor; Tab reaches the button, for the keyboard and screen readers.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAccessibleName(accessibleName);
    return b;
}

// The register lines' font: "Courier New" 12 pixels, seven pixels a character (the lines' widths
// assume it: 133 = 19 characters), both times the factor.
QFont RegisterFont(int percent) {
    QFont f = CourierFont(ZoomedEdge(12, percent));
    f.setLetterSpacing(QFont::AbsoluteSpacing,
                       7.0 * percent / 100.0 - QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')));
    return f;
}

ZoomLayout::FontAt ZoomedFont(const QFont& font) {
    return [font](int percent) { return Zoomed(font, percent); };
}

// Tab stops every 8 characters of the view's font.
void SetTabStops(QPlainTextEdit* view) {
    view->setTabStopDistance(8 * QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char(' ')));
}

} // namespace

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
    theme_->onChange = [this](Theme theme) { applyTheme(theme); };

    ui_.cpuClock = new QTimer(this);
    ui_.cpuClock->setObjectName(QStringLiteral("TimerCPU"));
    ui_.cpuClock->setTimerType(Qt::PreciseTimer); // 2 ms must give about 500 steps a second
    ui_.cpuClock->setInterval(128);
    connect(ui_.cpuClock, &QTimer::timeout, this, &MainWindow::clockTick);
    ui_.cpuClock->start();

    view_ = std::make_unique<MachineView>(
        this, dialogs_, MachineView::Widgets{ui_.registerLines, ui_.statusLine, ui_.sourceEditor, ui_.listView});
    view_->onShowSourcePage = [this] { showSourceTab(); };
    view_->onRunStopped = [this] { setEditorEditing(); };
    ui_.statusClear = view_->statusClearTimer();
    // Only a change of the text itself counts as an edit, not a change of its colours.
    connect(ui_.sourceEditor, &SourceEditor::sourceEdited, this, [this] {
        view_->sourceTextChanged();
        runner_.setSourceChanged(true);
    });
    breakpoints_ = std::make_unique<Breakpoints>(*ui_.sourceEditor);
    connect(ui_.sourceEditor, &SourceEditor::breakpointsChanged, this, [this] { breakpoints_->marksChanged(); });
    document_ = std::make_unique<SourceDocument>(this, dialogs_, *ui_.sourceEditor);
    finder_ = std::make_unique<FindAndGoToLine>(
        this, dialogs_, *ui_.sourceEditor, [this] { showSourceTab(); },
        [this](const QString& text) { showNotFound(text); });

    const QString exe = QCoreApplication::applicationFilePath();
    helpFileName_ = FindHelpFile(exe);
    examplesFolder_ = FindExamplesFolder(exe);
    iniFileName_ = QString::fromStdString(IniFileNameFor(exe.toStdString()));
    help_ = std::make_unique<HelpViewer>(this);
    help_->setHelpFile(helpFileName_);

    // The device windows in the start-up order: the keyboard window, the About box, the RAM window
    // and the windows of the devices.
    windows_ = std::make_unique<DeviceWindows>(
        DeviceContext{runner_.devices(), runner_.machine(), &runner_.sourceMap()}, this, [this] { createAboutBox(); });
    view_->attach(runner_, *windows_);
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
    view_->detach();
    runner_.setHistory(nullptr);
}

void MainWindow::createAboutBox() {
    aboutBox_ = new AboutBox(this);
    aboutBox_->setZoom(zoom_->percent());
}

// ---- Controls ---------------------------------------------------------------------------------------

void MainWindow::createPanelTop() {
    ui_.panelTop = new QFrame(this);
    ui_.panelTop->setObjectName(QStringLiteral("PanelTop"));
    ui_.panelTop->setFixedHeight(92); // times the zoom: zoomOwnLayout
    ui_.panelTop->setFrameShape(QFrame::NoFrame);
    ui_.panelTop->setAutoFillBackground(true);
    ui_.panelTop->installEventFilter(this);

    ui_.bevel1 = new QFrame(ui_.panelTop);
    ui_.bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout_.place(ui_.bevel1, {3, 2, 141, 70});
    ui_.bevel2 = new QFrame(ui_.panelTop);
    ui_.bevel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout_.place(ui_.bevel2, {145, 2, 141, 70});

    createRegisterLines();
    createPictureButtons();
    createCommandButtons();

    ui_.statusLine =
        MakeLabel(ui_.panelTop, layout_, "LabelCurrInstr", {1, 74, 638, 16}, ZoomedFont(CourierFont(13)), QString());
    ui_.statusLine->setText(QString());
    QPalette pal = ui_.statusLine->palette();
    pal.setColor(QPalette::Window, ButtonFace());
    pal.setColor(QPalette::WindowText, Qt::black);
    ui_.statusLine->setPalette(pal);
}

void MainWindow::createRegisterLines() {
    const QString general = QStringLiteral("General Purpose Register");
    struct Line {
        const char* name;
        QRect place;
        QString hint;
    };
    const Line lines[7] = {{"LabelAL", {5, 5, 133, 15}, general},
                           {"LabelBL", {5, 21, 133, 15}, general},
                           {"LabelCL", {4, 37, 133, 15}, general},
                           {"LabelDL", {4, 53, 133, 15}, general},
                           {"LabelIP", {146, 5, 133, 15}, QStringLiteral("Instruction Pointer")},
                           {"LabelSP", {146, 21, 133, 15}, QStringLiteral("Stack Pointer")},
                           {"LabelSR", {146, 37, 77, 15}, QStringLiteral("Status Register")}};
    for (size_t i = 0; i < 7; ++i)
        ui_.registerLines[i] =
            MakeLabel(ui_.panelTop, layout_, lines[i].name, lines[i].place, RegisterFont, lines[i].hint);
    ui_.flagsLabel =
        MakeLabel(ui_.panelTop, layout_, "LabelSOZ", {146, 53, 70, 15}, RegisterFont, QStringLiteral("Status Flags"));
    ui_.flagsLabel->setText(QStringLiteral("      ISOZ"));
}

void MainWindow::createPictureButtons() {
    ui_.fileOpenButton = MakePictureButton(ui_.panelTop, layout_, "GlyphFileOpen", FileGlyph(Glyph::FileOpen),
                                           "FILE OPEN   CTRL+O", 0, QStringLiteral("Open"));
    ui_.fileSaveButton = MakePictureButton(ui_.panelTop, layout_, "GlyphFileSave", FileGlyph(Glyph::FileSave),
                                           "FILE SAVE   CTRL+S", 1, QStringLiteral("Save"));
    ui_.fileNewButton = MakePictureButton(ui_.panelTop, layout_, "GlyphFileNew", FileGlyph(Glyph::FileNew), "FILE NEW",
                                          2, QStringLiteral("New"));
    connect(ui_.fileOpenButton, &QToolButton::clicked, this, &MainWindow::openFile);
    connect(ui_.fileSaveButton, &QToolButton::clicked, this, &MainWindow::saveFile);
    connect(ui_.fileNewButton, &QToolButton::clicked, this, &MainWindow::newFile);
    // The device buttons follow the three file buttons, in the window table's slots.
    for (const DeviceWindowRow& row : kDeviceWindows) {
        QToolButton* b =
            MakePictureButton(ui_.panelTop, layout_, row.buttonName, ButtonIcon(row.paintButton), row.buttonHint,
                              3 + row.place, QString::fromLatin1(row.menuCaption).remove(QLatin1Char('&')));
        ui_.deviceButtons[static_cast<size_t>(row.id)] = b;
        connect(b, &QToolButton::clicked, this, [this, id = row.id] { windows_->showPeripheral(id); });
    }
}

void MainWindow::createCommandButtons() {
    struct TextButton {
        QPushButton** button;
        const char* name;
        QRect place;
        const char* caption;
        const char* hint;
        void (MainWindow::*click)();
    };
    const TextButton buttons[13] = {
        {&ui_.editButton, "ButtonEdit", {361, 3, 60, 23}, "E&dit", "EDIT SOURCE CODE", &MainWindow::edit},
        {&ui_.assembleButton,
         "ButtonAssemble",
         {361, 26, 60, 23},
         "&Assemble",
         "TRANSLATE SOURCE CODE TO MACHINE CODE",
         &MainWindow::assemble},
        {&ui_.stepButton, "ButtonStep", {361, 49, 60, 23}, "Ste&p", "SINGLE STEP PROGRAM", &MainWindow::step},
        {&ui_.runButton, "ButtonRun", {422, 3, 69, 23}, "&Run F9", "CONTINUOUS PROGRAM RUN", &MainWindow::run},
        {&ui_.slowButton, "ButtonSlow", {422, 26, 34, 23}, "S&low", "SLOW DOWN CPU CLOCK", &MainWindow::slowDown},
        {&ui_.fastButton, "ButtonFast", {456, 26, 35, 23}, "Fas&t", "SPEED UP CPU CLOCK", &MainWindow::speedUp},
        {&ui_.stopButton, "ButtonStop", {422, 49, 69, 23}, "St&op", "STOP CONTINUOUS RUN", &MainWindow::stopRun},
        {&ui_.continueButton,
         "ButtonContinuous",
         {492, 3, 68, 23},
         "Co&ntinue",
         "RESUME CONTINUOUS RUN",
         &MainWindow::continueRun},
        {&ui_.resetButton, "ButtonReset", {492, 26, 68, 23}, "&CPU Reset", "RESET THE CPU", &MainWindow::cpuReset},
        {&ui_.showRamButton, "ButtonShowRam", {492, 49, 68, 23}, "Show Ra&m", "SHOW RAM CONTENTS", nullptr},
        {&ui_.ramHexButton, "ButtonShowRamHex", {568, 3, 20, 0}, "&X", "", nullptr},
        {&ui_.ramAsciiButton, "ButtonShowRamASCII", {568, 26, 20, 0}, "&Y", "", nullptr},
        {&ui_.ramSourceButton, "ButtonShowRamSource", {568, 49, 20, 0}, "&Z", "", nullptr},
    };
    const QFont buttonFont = SansFont(12);
    for (const TextButton& t : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(t.caption), ui_.panelTop);
        b->setObjectName(QString::fromLatin1(t.name));
        layout_.place(b, t.place, buttonFont);
        b->setToolTip(QString::fromLatin1(t.hint));
        b->setAutoDefault(false);
        if (t.click) connect(b, &QPushButton::clicked, this, t.click);
        *t.button = b;
    }
    connect(ui_.showRamButton, &QPushButton::clicked, this, [this] { windows_->showPeripheral(Peripheral::Ram()); });
    // Only the Alt keys reach the three invisible buttons; they prepare the RAM window's view. They
    // are never a place for the focus, so the Alt key leaves it where it is.
    const std::pair<QPushButton*, MemoryView> views[3] = {{ui_.ramHexButton, MemoryView::Hex},
                                                          {ui_.ramAsciiButton, MemoryView::Ascii},
                                                          {ui_.ramSourceButton, MemoryView::Source}};
    for (const auto& [button, memoryView] : views) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(MemoryWindow::Caption(memoryView));
        connect(button, &QPushButton::clicked, this, [this, v = memoryView] { windows_->setMemoryView(v); });
    }
}

void MainWindow::createNotebook() {
    ui_.notebook = new QTabWidget(this);
    ui_.notebook->setObjectName(QStringLiteral("TabbedNotebook"));

    const auto textView = [this](const char* name, QPlainTextEdit* view) {
        view->setObjectName(QString::fromLatin1(name));
        layout_.setFont(view, CourierFont(13));
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        SetTabStops(view);
        return view;
    };
    ui_.sourceEditor = new SourceEditor;
    textView("memoSource", ui_.sourceEditor);
    ui_.sourceEditor->setTabChangesFocus(false); // the Tab key inserts a tab
    ui_.notebook->addTab(ui_.sourceEditor, QStringLiteral("So&urce"));
    ui_.sourceEditor->setAccessibleName(QStringLiteral("Source"));

    ui_.listView = textView("MemoList", new QPlainTextEdit);
    ui_.listView->setReadOnly(true);
    QPalette listPalette = ui_.listView->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        listPalette.setColor(group, QPalette::Base, ButtonFace());
    ui_.listView->setPalette(listPalette);
    ui_.notebook->addTab(ui_.listView, QStringLiteral("L&ist File"));
    ui_.listView->setAccessibleName(QStringLiteral("List File"));

    createConfiguration();
    ui_.notebook->addTab(ui_.configurationPage, QStringLiteral("Confi&guration"));
    connect(ui_.notebook, &QTabWidget::currentChanged, this, &MainWindow::notebookClicked);
    connect(ui_.notebook, &QTabWidget::tabBarClicked, this, [this] { notebookClicked(); });
}

void MainWindow::createMenu() {
    QMenuBar* bar = menuBar();
    const auto item = [this](QMenu* menu, const char* name, const char* caption, void (MainWindow::*click)(),
                             QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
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
    createEditItems();

    // The View menu lists the device windows in the window table's slots, then the RAM window.
    ui_.viewMenu = bar->addMenu(QStringLiteral("&View"));
    std::array<const DeviceWindowRow*, kDeviceCount> byPlace{};
    for (const DeviceWindowRow& row : kDeviceWindows) byPlace[static_cast<size_t>(row.place)] = &row;
    for (const DeviceWindowRow* row : byPlace) {
        QAction* a = ui_.viewMenu->addAction(QString::fromLatin1(row->menuCaption));
        a->setObjectName(QString::fromLatin1(row->menuName));
        connect(a, &QAction::triggered, this, [this, id = row->id] { windows_->showPeripheral(id); });
        ui_.deviceActions[static_cast<size_t>(row->id)] = a;
    }
    ui_.ramAction = ui_.viewMenu->addAction(QStringLiteral("&Ram"));
    ui_.ramAction->setObjectName(QStringLiteral("MenuViewRam"));
    connect(ui_.ramAction, &QAction::triggered, this, [this] { windows_->showPeripheral(Peripheral::Ram()); });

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

// ---- Events and keys ------------------------------------------------------------------------------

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

void MainWindow::find() { finder_->find(); }

void MainWindow::findNext() { finder_->findNext(); }

void MainWindow::goToLine() { finder_->goToLine(); }

// A beep alone is easily missed: the status line says what was looked for.
void MainWindow::showNotFound(const QString& text) {
    view_->beep();
    runner_.showStatus(StatusKind::Plain, "Not found: " + text.toStdString());
}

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
        SetTabStops(static_cast<QPlainTextEdit*>(watched));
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

// The status line reaches as far right as it stands in from the left (1 pixel at 100%).
void MainWindow::panelResized() {
    ui_.statusLine->resize(ui_.panelTop->width() - ui_.statusLine->x() - ZoomedEdge(1, layout_.percent()),
                           ui_.statusLine->height());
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
    if (!aboutBox_) createAboutBox();
    // Centred on the screen.
    if (const QScreen* s = this->screen()) {
        QRect place = aboutBox_->frameGeometry();
        place.moveCenter(s->availableGeometry().center());
        aboutBox_->move(place.topLeft());
    }
    aboutBox_->exec();
}

} // namespace ferrule
