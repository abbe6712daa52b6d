// The main window: its controls and menus, the keys it handles, the status line, the tabs and the
// About box.

#include "workbench/Mainform.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "devices/DeviceWindow.h"
#include "devices/PeripheralWindows.h"
#include "machine/Taaa.h"
#include "workbench/Dialogs.h"
#include "workbench/Glyphs.h"
#include "workbench/Help.h"
#include "workbench/Settings.h"
#include "workbench/formAbt.h"

namespace ferrule {

namespace {

// Builds the main window's panel, tabs and menus in code and keeps them in step with a machine
// that is attached later. The constructor makes every control with no machine present,
// AttachMachine then connects the two, and DetachMachine cuts the link again, so handlers test the
// machine pointer before they use it. Changes of status and registers come in through showStatus,
// registerChanged and resetRegisterHighlights, which either update the labels at once or, when
// DeferToFrame says so, only note what the next frame must show. Keys come in through an event
// filter on the whole application, ahead of the control that has the focus.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

// The four fixed colours are literal RGB. ButtonFace leaves the switch and is read from the
// application's palette at each call, so it follows the palette in force at that moment.
QColor ColourOf(StatusColour c) {
    switch (c) {
    case StatusColour::Red: return {255, 0, 0};
    case StatusColour::Green: return {0, 128, 0};
    case StatusColour::Yellow: return {255, 255, 0};
    case StatusColour::Black: return {0, 0, 0};
    case StatusColour::ButtonFace: break;
    }
    return ButtonFace();
}

// A label whose background the palette decides.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect place, const QFont& font, const QString& hint) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setToolTip(hint);
    // A QLabel does not paint its palette's Window colour unless this is set. Without it the
    // yellow of a changed register and the colours of the status line would not show.
    label->setAutoFillBackground(true);
    // Captions come from outside the window, and the default format would take one that looks like
    // markup for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// The order in the body matters: the panel and the notebook must exist before the layout takes
// them, and memoSource must exist before SetEditorLook at the end.
TFormMain::TFormMain(Dialogs& dialogs, QStringList args, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), args_(std::move(args)) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Untitled"));
    setFont(CourierFont(13));
    resize(640, 480);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    CreatePanelTop();
    CreateNotebook();
    layout->addWidget(PanelTop);
    layout->addWidget(TabbedNotebook, 1);
    CreateMenu();

    TimerCPU = new QTimer(this);
    TimerCPU->setObjectName(QStringLiteral("TimerCPU"));
    TimerCPU->setTimerType(Qt::PreciseTimer); // 2 ms must give about 500 steps a second
    // The clock starts at 128 ms, which is about 7.8 ticks a second. It runs from here on, even
    // while no machine is attached.
    TimerCPU->setInterval(128);
    connect(TimerCPU, &QTimer::timeout, this, &TFormMain::TimerCPUTimer);
    TimerCPU->start();

    TimerStatusClear = new QTimer(this);
    TimerStatusClear->setObjectName(QStringLiteral("TimerStatusClear"));
    // This timer runs freely and is not restarted by a new message, so the tick count of a message
    // can begin anywhere within a second.
    TimerStatusClear->setInterval(1000);
    connect(TimerStatusClear, &QTimer::timeout, this, &TFormMain::TimerStatusClearTimer);
    TimerStatusClear->start();

    // A single shot of 0 ms fires once control is back in the event loop. Several starts before
    // that give one call of RefreshListFile, not one for each start.
    listTimer_ = new QTimer(this);
    listTimer_->setSingleShot(true);
    listTimer_->setInterval(0);
    connect(listTimer_, &QTimer::timeout, this, &TFormMain::RefreshListFile);

    // While a run goes on, what its steps changed is shown once a frame (see FlushFrame).
    frameTimer_ = new QTimer(this);
    // Only set up here, not started, unlike the two timers above.
    frameTimer_->setObjectName(QStringLiteral("frameTimer"));
    frameTimer_->setInterval(kFrameMs);
    connect(frameTimer_, &QTimer::timeout, this, &TFormMain::FlushFrame);

    const QString exe = QCoreApplication::applicationFilePath();
    helpFileName = HelpFileNameFor(exe);
    iniFileName = QString::fromStdString(IniFileNameFor(exe.toStdString()));
    help_ = std::make_unique<HelpViewer>(this);
    help_->setHelpFile(helpFileName);

    // F9, Esc and F1 act whichever control of this window has the focus.
    qApp->installEventFilter(this);
    // Puts the read-only state, the background and locked_ in agreement from the start; LockEditor
    // and SetEditorEditing rely on them to decide whether there is anything to do.
    SetEditorLook(false);
}

// The filter goes first, so that no event reaches eventFilter while the window's members are being
// destroyed. Detaching then makes sure that the machine no longer holds this window as its
// display.
TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    DetachMachine();
}

// May be called with nothing attached and more than once, as each pointer is tested before use.
// The clocks are stopped before the pointers are cleared, and a frame still waiting is dropped,
// not shown.
void TFormMain::DetachMachine() {
    TimerCPU->stop();
    frameTimer_->stop();
    framePending_ = false;
    // The timeout handler made in AttachMachine uses machine_ without a test. This disconnect is
    // what keeps it from running once machine_ is null; connections of the timer to other objects
    // stay.
    if (timerHW_) timerHW_->disconnect(this);
    if (machine_) machine_->SetDisplay(nullptr);
    machine_ = nullptr;
    timerHW_ = nullptr;
    windows_ = nullptr;
}

// The controls sit at fixed pixel places with no layout. The bevels and buttons end at y = 72, and
// the status line takes 74 to 90 of the panel's height of 92.
void TFormMain::CreatePanelTop() {
    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(92);
    PanelTop->setFrameShape(QFrame::NoFrame);
    PanelTop->setAutoFillBackground(true);
    PanelTop->installEventFilter(this);

    // The bevels are made before the labels because later siblings lie on top; made afterwards,
    // they would cover the register lines.
    Bevel1 = new QFrame(PanelTop);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(3, 2, 141, 70);
    Bevel2 = new QFrame(PanelTop);
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel2->setGeometry(145, 2, 141, 70);

    // The natural width of a digit is measured before the spacing is set, and the difference from
    // 7 is added to each character. A digit 7.5 pixels wide would get a spacing of -0.5.
    QFont registerFont = CourierFont(12);
    // Seven pixels a character, as the register lines' widths assume (133 = 19 characters).
    registerFont.setLetterSpacing(QFont::AbsoluteSpacing,
                                  7.0 - QFontMetricsF(registerFont).horizontalAdvance(QLatin1Char('0')));
    const QString general = QStringLiteral("General Purpose Register");
    LabelAL = MakeLabel(PanelTop, "LabelAL", {5, 5, 133, 15}, registerFont, general);
    LabelBL = MakeLabel(PanelTop, "LabelBL", {5, 21, 133, 15}, registerFont, general);
    LabelCL = MakeLabel(PanelTop, "LabelCL", {4, 37, 133, 15}, registerFont, general);
    LabelDL = MakeLabel(PanelTop, "LabelDL", {4, 53, 133, 15}, registerFont, general);
    LabelIP = MakeLabel(PanelTop, "LabelIP", {146, 5, 133, 15}, registerFont, QStringLiteral("Instruction Pointer"));
    LabelSP = MakeLabel(PanelTop, "LabelSP", {146, 21, 133, 15}, registerFont, QStringLiteral("Stack Pointer"));
    LabelSR = MakeLabel(PanelTop, "LabelSR", {146, 37, 77, 15}, registerFont, QStringLiteral("Status Register"));
    LabelSOZ = MakeLabel(PanelTop, "LabelSOZ", {146, 53, 70, 15}, registerFont, QStringLiteral("Status Flags"));
    // This caption is set once. The label is left out of registerLabels, so no register change or
    // highlight touches it.
    LabelSOZ->setText(QStringLiteral("      ISOZ"));
    // The position in this array is the register index used by RegisterLine, registerChanged and
    // highlighted_. A label moved here without the same change there would show another register's
    // value.
    registerLabels = {LabelAL, LabelBL, LabelCL, LabelDL, LabelIP, LabelSP, LabelSR};
    for (int i = 0; i < 7; ++i) {
        // SP starts at 0xBF written as a signed byte, 191 - 256 = -65, and the others at 0. These
        // texts stand until an attached machine reports its own values.
        registerLabels[i]->setText(QString::fromLatin1(Taaa::RegisterLine(i, i == SP ? 0xBF - 256 : 0)));
        SetRegisterBackground(i, false);
        highlighted_[i] = false;
    }

    struct GlyphButton {
        QToolButton** button;
        const char* name;
        Glyph glyph;
        const char* hint;
    };
    // Each row holds the address of the member that is to receive its button. The loop below fills
    // the members, so the connections after it must not be moved above it.
    const GlyphButton glyphs[9] = {
        {&GlyphFileOpen, "GlyphFileOpen", Glyph::FileOpen, "FILE OPEN   CTRL+O"},
        {&GlyphFileSave, "GlyphFileSave", Glyph::FileSave, "FILE SAVE   CTRL+S"},
        {&GlyphFileNew, "GlyphFileNew", Glyph::FileNew, "FILE NEW"},
        {&GlyphShowVdu, "GlyphShowVdu", Glyph::Vdu, "SHOW VDU SCREEN"},
        {&GlyphShowTlight, "GlyphShowTlight", Glyph::TrafficLights, "SHOW TRAFFIC LIGHTS"},
        {&GlyphShowSevSeg, "GlyphShowSevSeg", Glyph::SevenSegment, "SHOW SEVEN SEGMENT DISPLAYS"},
        {&GlyphShowHeater, "GlyphShowHeater", Glyph::Heater, "SHOW HEATER AND THERMOSTAT"},
        {&GlyphShowMaze, "GlyphShowMaze", Glyph::Maze, "SHOW MAZE"},
        {&GlyphShowStepperMotor, "GlyphShowStepperMotor", Glyph::Stepper, "SHOW STEPPER MOTOR"},
    };
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(PanelTop);
        b->setObjectName(QString::fromLatin1(glyphs[i].name));
        // Three columns 24 pixels apart and three rows 23 apart. Button 5 is in column 2, row 1,
        // at x = 288 + 48 = 336 and y = 3 + 23 = 26; it ends at 359, just left of the text buttons
        // at 361.
        b->setGeometry(288 + 24 * (i % 3), 3 + 23 * (i / 3), 23, 23);
        b->setIcon(QIcon(GlyphPicture(glyphs[i].glyph)));
        b->setIconSize({16, 16});
        b->setToolTip(QString::fromLatin1(glyphs[i].hint));
        b->setFocusPolicy(Qt::NoFocus); // picture buttons never take the focus from the editor
        *glyphs[i].button = b;
    }
    connect(GlyphFileOpen, &QToolButton::clicked, this, &TFormMain::MenuFileOpenClick);
    connect(GlyphFileSave, &QToolButton::clicked, this, &TFormMain::MenuFileSaveClick);
    connect(GlyphFileNew, &QToolButton::clicked, this, &TFormMain::MenuFileNewClick);
    const std::pair<QToolButton*, Peripheral> shows[6] = {
        {GlyphShowVdu, Peripheral::Vdu},       {GlyphShowTlight, Peripheral::TrafficLights},
        {GlyphShowSevSeg, Peripheral::SevenSegment}, {GlyphShowHeater, Peripheral::Heater},
        {GlyphShowMaze, Peripheral::Maze},     {GlyphShowStepperMotor, Peripheral::Stepper}};
    // The lambda keeps its own copy of the peripheral, because the table is local and is gone by
    // the time of a click.
    for (const auto& [button, which] : shows)
        connect(button, &QToolButton::clicked, this, [this, w = which] { showPeripheral(w); });

    struct TextButton {
        QPushButton** button;
        const char* name;
        QRect place;
        const char* caption;
        const char* hint;
        void (TFormMain::*click)();
    };
    // A row with a null handler is connected by hand after the loop. The last three buttons have a
    // height of 0 instead of being hidden: Qt does not fire the shortcut of a hidden button, so
    // hiding them would end Alt+X, Alt+Y and Alt+Z.
    const TextButton buttons[13] = {
        {&ButtonEdit, "ButtonEdit", {361, 3, 60, 23}, "E&dit", "EDIT SOURCE CODE", &TFormMain::ButtonEditClick},
        {&ButtonAssemble, "ButtonAssemble", {361, 26, 60, 23}, "&Assemble", "TRANSLATE SOURCE CODE TO MACHINE CODE",
         &TFormMain::ButtonAssembleClick},
        {&ButtonStep, "ButtonStep", {361, 49, 60, 23}, "Ste&p", "SINGLE STEP PROGRAM", &TFormMain::ButtonStepClick},
        {&ButtonRun, "ButtonRun", {422, 3, 69, 23}, "&Run F9", "CONTINUOUS PROGRAM RUN", &TFormMain::ButtonRunClick},
        {&ButtonSlow, "ButtonSlow", {422, 26, 34, 23}, "S&low", "SLOW DOWN CPU CLOCK", &TFormMain::ButtonSlowClick},
        {&ButtonFast, "ButtonFast", {456, 26, 35, 23}, "Fas&t", "SPEED UP CPU CLOCK", &TFormMain::ButtonFastClick},
        {&ButtonStop, "ButtonStop", {422, 49, 69, 23}, "St&op", "STOP CONTINUOUS RUN", &TFormMain::ButtonStopClick},
        {&ButtonContinuous, "ButtonContinuous", {492, 3, 68, 23}, "Co&ntinue", "RESUME CONTINUOUS RUN",
         &TFormMain::ButtonContinuousClick},
        {&ButtonReset, "ButtonReset", {492, 26, 68, 23}, "&CPU Reset", "RESET THE CPU", &TFormMain::ButtonResetClick},
        {&ButtonShowRam, "ButtonShowRam", {492, 49, 68, 23}, "Show Ra&m", "SHOW RAM CONTENTS", nullptr},
        {&ButtonShowRamHex, "ButtonShowRamHex", {568, 3, 20, 0}, "&X", "", nullptr},
        {&ButtonShowRamASCII, "ButtonShowRamASCII", {568, 26, 20, 0}, "&Y", "", nullptr},
        {&ButtonShowRamSource, "ButtonShowRamSource", {568, 49, 20, 0}, "&Z", "", nullptr},
    };
    const QFont buttonFont = SansFont(12);
    for (const TextButton& t : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(t.caption), PanelTop);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setGeometry(t.place);
        b->setFont(buttonFont);
        b->setToolTip(QString::fromLatin1(t.hint));
        b->setAutoDefault(false);
        if (t.click) connect(b, &QPushButton::clicked, this, t.click);
        *t.button = b;
    }
    connect(ButtonShowRam, &QPushButton::clicked, this, [this] { showPeripheral(Peripheral::Ram); });
    for (QPushButton* hidden : {ButtonShowRamHex, ButtonShowRamASCII, ButtonShowRamSource})
        hidden->setFocusPolicy(Qt::NoFocus); // never a place for the focus; the Alt key leaves it where it is
    // Only the Alt keys reach the three invisible buttons; they prepare the RAM window's view.
    connect(ButtonShowRamHex, &QPushButton::clicked, this, [this] { if (windows_) windows_->setRamView(RamView::Hex); });
    connect(ButtonShowRamASCII, &QPushButton::clicked, this, [this] { if (windows_) windows_->setRamView(RamView::Ascii); });
    connect(ButtonShowRamSource, &QPushButton::clicked, this,
            [this] { if (windows_) windows_->setRamView(RamView::Source); });

    LabelCurrInstr = MakeLabel(PanelTop, "LabelCurrInstr", {1, 74, 638, 16}, CourierFont(13), QString());
    LabelCurrInstr->setText(QString());
    // The label gets explicit colours at once, since ApplyStatus compares a new status with the
    // colours in this palette to see whether anything changed.
    QPalette pal = LabelCurrInstr->palette();
    pal.setColor(QPalette::Window, ButtonFace());
    pal.setColor(QPalette::WindowText, Qt::black);
    LabelCurrInstr->setPalette(pal);
}

void TFormMain::CreateNotebook() {
    TabbedNotebook = new QTabWidget(this);
    TabbedNotebook->setObjectName(QStringLiteral("TabbedNotebook"));

    memoSource = new QPlainTextEdit;
    memoSource->setObjectName(QStringLiteral("memoSource"));
    memoSource->setFont(CourierFont(13));
    memoSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoSource->setTabChangesFocus(false); // the Tab key inserts a tab
    // Measured from the editor's own font, so the font must be set before this line. The stop is
    // eight spaces wide; Qt's default is a fixed number of pixels.
    memoSource->setTabStopDistance(8 * QFontMetricsF(memoSource->font()).horizontalAdvance(QLatin1Char(' ')));
    // textChanged also fires when the program replaces the text, not only when the user types.
    // Code that loads a file and wants the source to count as unchanged must reset the flag after
    // setting the text.
    connect(memoSource, &QPlainTextEdit::textChanged, this, [this] {
        positionsStale_ = true;
        if (machine_) machine_->sourceChanged = true; // memoSourceChange
    });
    TabbedNotebook->addTab(memoSource, QStringLiteral("So&urce"));

    MemoList = new QPlainTextEdit;
    MemoList->setObjectName(QStringLiteral("MemoList"));
    MemoList->setFont(CourierFont(13));
    MemoList->setTabStopDistance(8 * QFontMetricsF(MemoList->font()).horizontalAdvance(QLatin1Char(' ')));
    MemoList->setReadOnly(true);
    MemoList->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grey background is set for all three colour groups, so the list looks the same with the
    // focus, without it and when disabled.
    QPalette listPalette = MemoList->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        listPalette.setColor(group, QPalette::Base, ButtonFace());
    MemoList->setPalette(listPalette);
    TabbedNotebook->addTab(MemoList, QStringLiteral("L&ist File"));

    CreateConfiguration();
    TabbedNotebook->addTab(PageConfiguration, QStringLiteral("Confi&guration"));
    // Connected after the pages are added, because adding the first page already changes the
    // current tab and would move the focus during construction. A click on the tab that is already
    // open gives no currentChanged; tabBarClicked covers that case.
    connect(TabbedNotebook, &QTabWidget::currentChanged, this, &TFormMain::TabbedNotebookClick);
    connect(TabbedNotebook, &QTabWidget::tabBarClicked, this, [this] { TabbedNotebookClick(); });
}

void TFormMain::CreateConfiguration() {
    PageConfiguration = new QWidget;
    PageConfiguration->setObjectName(QStringLiteral("PageConfiguration"));
    // The 5000 is only the caption's starting value; AttachMachine passes on the interval that the
    // machine really holds.
    GroupBoxHWT = new QGroupBox(QString::fromStdString(HardwareTimerCaption(5000)), PageConfiguration);
    GroupBoxHWT->setObjectName(QStringLiteral("GroupBoxHWT"));
    GroupBoxHWT->setToolTip(QStringLiteral("INTERVAL BETWEEN HARDWARE TIMER INTERRUPTS"));
    GroupBoxHWT->setGeometry(8, 8, 345, 57);
    const QFont buttonFont = SansFont(12);
    ButtonIntervalReduce = new QPushButton(QStringLiteral("Reduce"), GroupBoxHWT);
    ButtonIntervalReduce->setObjectName(QStringLiteral("ButtonIntervalReduce"));
    ButtonIntervalReduce->setGeometry(16, 22, 75, 25);
    ButtonIntervalReduce->setFont(buttonFont);
    ButtonIntervalIncrease = new QPushButton(QStringLiteral("Increase"), GroupBoxHWT);
    ButtonIntervalIncrease->setObjectName(QStringLiteral("ButtonIntervalIncrease"));
    ButtonIntervalIncrease->setGeometry(104, 22, 75, 25);
    ButtonIntervalIncrease->setFont(buttonFont);
    connect(ButtonIntervalReduce, &QPushButton::clicked, this, &TFormMain::ButtonIntervalReduceClick);
    connect(ButtonIntervalIncrease, &QPushButton::clicked, this, &TFormMain::ButtonIntervalIncreaseClick);

    CheckBoxCLO = new QCheckBox(QStringLiteral("Show only one peripheral at a time"), PageConfiguration);
    CheckBoxCLO->setObjectName(QStringLiteral("CheckBoxCLO"));
    CheckBoxCLO->setToolTip(QStringLiteral("SELECT TO MINIMISE SCREEN CLUTTER"));
    CheckBoxCLO->setGeometry(8, 76, 345, 17);
    // Both check boxes are connected to clicked, which Qt emits for the user's action and not for
    // setChecked. Setting a box from code therefore does not run its handler, and the code must
    // update the matching state itself.
    CheckBoxCLO->setChecked(true);
    connect(CheckBoxCLO, &QCheckBox::clicked, this, &TFormMain::CheckBoxCLOClick);

    CheckBoxPrintPause = new QCheckBox(QStringLiteral("Pause before printing each page."), PageConfiguration);
    CheckBoxPrintPause->setObjectName(QStringLiteral("CheckBoxPrintPause"));
    CheckBoxPrintPause->setToolTip(QStringLiteral("SELECT IF YOU FEED PRINTER PAPER MANUALLY"));
    CheckBoxPrintPause->setGeometry(8, 100, 345, 17);
    connect(CheckBoxPrintPause, &QCheckBox::clicked, this, &TFormMain::CheckBoxPrintPauseClick);
}

void TFormMain::CreateMenu() {
    QMenuBar* bar = menuBar();
    // Makes one menu item that calls a member function without arguments. An empty key leaves the
    // item without a shortcut; the object name is what the item can be found by.
    const auto item = [this](QMenu* menu, const char* name, const char* caption, void (TFormMain::*click)(),
                             QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    MenuFile = bar->addMenu(QStringLiteral("&File"));
    MenuFileNew = item(MenuFile, "MenuFileNew", "&New", &TFormMain::MenuFileNewClick);
    MenuFile->addSeparator();
    MenuFileOpen = item(MenuFile, "MenuFileOpen", "&Open", &TFormMain::MenuFileOpenClick, QKeySequence(Qt::CTRL | Qt::Key_O));
    MenuFileSave = item(MenuFile, "MenuFileSave", "&Save", &TFormMain::MenuFileSaveClick, QKeySequence(Qt::CTRL | Qt::Key_S));
    MenuFileSaveAs = item(MenuFile, "MenuFileSaveAs", "Save &As", &TFormMain::MenuFileSaveAsClick);
    MenuFile->addSeparator();
    MenuFilePrintSource = item(MenuFile, "MenuFilePrintSource", "&Print Source Code", &TFormMain::MenuFilePrintSourceClick);
    MenuFilePrintListFile = item(MenuFile, "MenuFilePrintListFile", "Print &List File", &TFormMain::MenuFilePrintListFileClick);
    MenuFilePrintSetup = item(MenuFile, "MenuFilePrintSetup", "Print S&etup", &TFormMain::MenuFilePrintSetupClick);
    MenuFile->addSeparator();
    MenuFileExit = item(MenuFile, "MenuFileExit", "E&xit", &TFormMain::MenuFileExitClick);

    MenuEdit = bar->addMenu(QStringLiteral("&Edit"));
    MenuEditCopy = item(MenuEdit, "MenuEditCopy", "&Copy", &TFormMain::MenuEditCopyClick, QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuEditCut = item(MenuEdit, "MenuEditCut", "Cu&t", &TFormMain::MenuEditCutClick, QKeySequence(Qt::CTRL | Qt::Key_X));
    MenuEditPaste = item(MenuEdit, "MenuEditPaste", "&Paste", &TFormMain::MenuEditPasteClick, QKeySequence(Qt::CTRL | Qt::Key_V));

    MenuView = bar->addMenu(QStringLiteral("&View"));
    const auto view = [this](const char* name, const char* caption, Peripheral which) {
        QAction* a = MenuView->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, which] { showPeripheral(which); });
        return a;
    };
    MenuViewVDU = view("MenuViewVDU", "&VDU", Peripheral::Vdu);
    MenuViewTrafficLights = view("MenuViewTrafficLights", "&Traffic Lights", Peripheral::TrafficLights);
    MenuViewSevenSegmentDisplays = view("MenuViewSevenSegmentDisplays", "Seven Segment &Displays", Peripheral::SevenSegment);
    MenuViewHeaterandThermostat = view("MenuViewHeaterandThermostat", "&Heater and Thermostat", Peripheral::Heater);
    MenuViewMaze = view("MenuViewMaze", "&Maze", Peripheral::Maze);
    MenuViewStepperMotor = view("MenuViewStepperMotor", "&Stepper Motor", Peripheral::Stepper);
    MenuViewRam = view("MenuViewRam", "&Ram", Peripheral::Ram);

    MenuHelp = bar->addMenu(QStringLiteral("&Help"));
    MenuHelpContents = item(MenuHelp, "MenuHelpContents", "&Contents", &TFormMain::MenuHelpContentsClick);
    MenuHelp->addSeparator();
    MenuHelpAbout = item(MenuHelp, "MenuHelpAbout", "&About", &TFormMain::MenuHelpAboutClick);

    // Opening any of the menus ends a continuous run before it drops down.
    for (QMenu* menu : {MenuFile, MenuEdit, MenuView, MenuHelp})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (machine_) machine_->StopRun();
        });
}

// Only the addresses are kept and nothing is owned, so the three objects must live until
// DetachMachine is called. Detach before attaching again: a second attach with the same timer
// would add a second handler, and each timeout would then count twice.
void TFormMain::AttachMachine(Taaa& machine, QTimer& timerHW, PeripheralWindows& windows) {
    machine_ = &machine;
    timerHW_ = &timerHW;
    windows_ = &windows;
    // Must come before ResetRegisters at the end, whose changes reach the labels only through the
    // display.
    machine.SetDisplay(this);
    windows.oneWindowAtATime = oneWindowAtATime;
    windows.onHelpTopic = [this](int topic) { help_->ShowTopicNumber(topic); };
    timerHW.setTimerType(Qt::PreciseTimer);
    connect(&timerHW, &QTimer::timeout, this, [this] { machine_->TimerHWTimer(); });
    SetHWInterval(machine.hwTimerInterval);
    // The register lines as the machine holds them after its creation.
    machine.ResetRegisters();
}

// The box is made a child of this window and is kept for later use. Call this only while
// formAboutBox is null, as it does not look for an earlier box.
void TFormMain::CreateAboutBox() { formAboutBox = new TformAboutBox(this); }

// ---- Events and keys ------------------------------------------------------------------------------

bool TFormMain::event(QEvent* e) {
    // Comes with each activation; FormActivate itself sees to it that the start-up work is done
    // once.
    if (e->type() == QEvent::WindowActivate) FormActivate();
    if (e->type() == QEvent::Show && firstActivation) {
        // Without a window manager the window may never be activated; the start-up work is done
        // all the same, a moment after the window first shows.
        QTimer::singleShot(250, this, &TFormMain::FormActivate);
    }
    return QMainWindow::event(e);
}

void TFormMain::FormActivate() {
    // With no machine attached yet, this returns with firstActivation still set, so a later
    // activation can do the work.
    if (!firstActivation || machine_ == nullptr) return;
    LoadSettings();
    // Cleared before the file is loaded, so an activation that arrives during the load, as when a
    // message box closes, does not start a second one. The settings are read first, so the file is
    // loaded with them in force.
    firstActivation = false;
    LoadCommandLineFile();
    ShowSourceTab();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == PanelTop && e->type() == QEvent::Resize) FormResize();
    // Qt hands a key press to the native window object before it goes to the widget. That first
    // pass is let through here, which keeps one press from acting twice and makes the cast below
    // valid.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, e);
    auto* w = static_cast<QWidget*>(watched);
    // Dialogs and the other top-level windows keep their own keys: F9 pressed there does not start
    // a run from here.
    if (w->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // F9, Esc and F1 act whatever Shift, Ctrl or Alt is held with them.
    if (FormKeyDown(key->key())) return true;
    // The clipboard keys obey the same tab rule as their menu items, also inside the list view.
    if (key->matches(QKeySequence::Copy)) return MenuEditCopyClick(), true;
    // An editor with the focus claims the clipboard keys before the menu's shortcuts see them, so
    // they arrive as ordinary key presses. Returning true keeps the editor from doing its own cut
    // as well.
    if (key->matches(QKeySequence::Cut)) return MenuEditCutClick(), true;
    if (key->matches(QKeySequence::Paste)) return MenuEditPasteClick(), true;
    return false;
}

bool TFormMain::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F9: ButtonRunClick(); return true;
    case Qt::Key_Escape:
        // Escape is used up even when there is no machine or no run, so it does not reach the
        // control with the focus.
        if (machine_) machine_->StopRun();
        return true;
    case Qt::Key_F1: ShowHelpForSelection(); return true;
    default: return false;
    }
}

// One pixel stays free on each side: a panel 640 wide gives a label of 638, starting at x = 1.
void TFormMain::FormResize() { LabelCurrInstr->resize(PanelTop->width() - 2, LabelCurrInstr->height()); }

void TFormMain::TabbedNotebookClick() {
    const QString caption = TabbedNotebook->tabText(TabbedNotebook->currentIndex());
    // The comparison includes the ampersand and must match the text given to addTab in
    // CreateNotebook. A caption changed in one place only would leave the focus where it was, as
    // happens by intent of the code for the configuration page.
    if (caption == QLatin1String("So&urce")) memoSource->setFocus();
    else if (caption == QLatin1String("L&ist File")) MemoList->setFocus();
}

void TFormMain::ShowSourceTab() {
    TabbedNotebook->setCurrentWidget(memoSource);
    // Needed even after the switch of tabs: when the source page is already the current one, no
    // signal is sent and TabbedNotebookClick does not run.
    memoSource->setFocus();
}

bool TFormMain::SourceTabShowing() const { return TabbedNotebook->currentWidget() == memoSource; }

void TFormMain::closeEvent(QCloseEvent* e) {
    // A refusal leaves the window and the machine's tokens untouched. On acceptance the tokens are
    // cleared before formClosed is emitted, so its receivers find that work done.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
    emit formClosed();
}

void TFormMain::FormClose() {
    if (machine_) machine_->ClearTokens();
}

// ---- Status line and register lines ---------------------------------------------------------------

void TFormMain::showStatus(const std::string& caption, StatusColour back, StatusColour fore) {
    // Set before the test for a deferred frame, so the message's time runs from its arrival, not
    // from when it is painted.
    statusTicks = 10;
    if (DeferToFrame()) {
        // There is one slot, not a queue: of several messages within a frame, only the last is
        // kept.
        pendingStatus_ = true;
        pendingCaption_ = caption;
        pendingBack_ = back;
        pendingFore_ = fore;
        return;
    }
    ApplyStatus(caption, back, fore);
}

void TFormMain::ApplyStatus(const std::string& caption, StatusColour back, StatusColour fore) {
    bool changed = false;
    const QColor b = ColourOf(back), f = ColourOf(fore);
    QPalette pal = LabelCurrInstr->palette();
    // Compared first because setting a palette makes Qt update the widget, and the same status may
    // come many times in a run.
    if (pal.color(QPalette::Window) != b || pal.color(QPalette::WindowText) != f) {
        pal.setColor(QPalette::Window, b);
        pal.setColor(QPalette::WindowText, f);
        LabelCurrInstr->setPalette(pal);
        changed = true;
    }
    // Each byte becomes one character, with no UTF-8 decoding. The length is passed on, so a zero
    // byte does not cut the caption short.
    const QString text = QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    if (LabelCurrInstr->text() != text) {
        LabelCurrInstr->setText(text);
        changed = true;
    }
    // Shown at once, so each stage of a long assembly is visible while the next one runs. An
    // instruction's step, and a frame of a run, return to the event loop right after, which paints
    // it with the next frame; painting at once there would paint and flush the whole window.
    if (changed && LabelCurrInstr->isVisible() && !executing_ && !flushing_) LabelCurrInstr->repaint();
}

QString TFormMain::statusText() const { return LabelCurrInstr->text(); }

void TFormMain::TimerStatusClearTimer() {
    if (statusTicks <= 0) return;
    // The count falls from 10, so a message is cleared on its tenth tick, 9 to 10 seconds after it
    // came. A new message in between starts again at 10.
    --statusTicks;
    if (statusTicks == 0 && machine_) machine_->ShowStatus("", StatusColour::ButtonFace, StatusColour::Black);
}

// The one place that changes a register's background, so highlighted_ always tells what the label
// shows. The index is not checked here; callers keep it within 0 to 6.
void TFormMain::SetRegisterBackground(int index, bool highlight) {
    QLabel* label = registerLabels[static_cast<size_t>(index)];
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, highlight ? QColor(255, 255, 0) : ButtonFace());
    label->setPalette(pal);
    highlighted_[static_cast<size_t>(index)] = highlight;
}

void TFormMain::registerChanged(int index, int16_t value) {
    // The label and pending arrays are indexed with this value, so anything outside the seven
    // registers is dropped.
    if (index < 0 || index > 6) return;
    const auto i = static_cast<size_t>(index);
    if (DeferToFrame()) {
        // A register that changes many times in a frame keeps only its last value, and its label
        // is set once.
        pendingLine_[i] = true;
        pendingValue_[i] = value;
        pendingHighlight_[i] = true;
        return;
    }
    registerLabels[i]->setText(QString::fromLatin1(Taaa::RegisterLine(index, value)));
    if (!highlighted_[i]) SetRegisterBackground(index, true);
}

void TFormMain::resetRegisterHighlights() {
    // Only the highlights are cleared; the pending lines and values stay. If one step changes AL
    // and the next BL within a frame, both new values are still due, but only BL is marked.
    if (DeferToFrame()) {
        // A new step: the frame shows the highlights of its last step only.
        pendingHighlight_.fill(false);
        return;
    }
    for (int i = 0; i < 7; ++i)
        if (highlighted_[static_cast<size_t>(i)]) SetRegisterBackground(i, false);
}

// ---- Editor looks ---------------------------------------------------------------------------------

void TFormMain::ApplyEditorBase(const QColor& base) {
    QPalette pal = memoSource->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, base);
        // The selection looks the same when the editor does not have the focus.
        pal.setColor(group, QPalette::Highlight, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
        pal.setColor(group, QPalette::HighlightedText,
                     QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    }
    // The disabled group keeps its own colours, as the loop covers only active and inactive.
    memoSource->setPalette(pal);
}

void TFormMain::SetEditorLook(bool locked) {
    memoSource->setReadOnly(locked);
    ApplyEditorBase(locked ? ButtonFace() : WindowColour());
    locked_ = locked;
}

void TFormMain::LockEditor() {
    // Both the flag and the widget's real state are tested, so a read-only state changed elsewhere
    // is put right. When both already agree, repeated calls cost no palette change.
    if (!locked_ || !memoSource->isReadOnly()) SetEditorLook(true);
}

void TFormMain::SetEditorEditing() {
    if (locked_ || memoSource->isReadOnly()) SetEditorLook(false);
}

void TFormMain::runStopped() {
    // What the user sees after a stop is the state after the last instruction.
    FlushFrame();
    // Comes after the last frame has been shown, and does nothing if the editor is already open
    // for typing.
    SetEditorEditing();
}

void TFormMain::ButtonEditClick() {
    if (windows_) windows_->hide(Peripheral::Ram);
    if (machine_) machine_->StopRun();
    showPeripheral(Peripheral::None);
    ShowSourceTab();
    // Called here as well as on a stop, because the editor must also open when there was no run to
    // stop or no machine at all.
    SetEditorEditing();
    QTextCursor c = memoSource->textCursor();
    // Moving the position without keeping the anchor drops the selection: with characters 10 to 25
    // selected, the cursor ends at 10. textCursor gives a copy, so it must be set back to take
    // effect.
    c.setPosition(c.selectionStart());
    memoSource->setTextCursor(c);
}

void TFormMain::ButtonStopClick() {
    if (machine_) machine_->StopRun();
}

void TFormMain::MenuHelpAboutClick() {
    if (!formAboutBox) CreateAboutBox();
    // Centred on the screen.
    if (const QScreen* screen = this->screen()) {
        // The frame's rectangle is used because move places the frame's corner, not the client
        // area's. In a free area of 1920 by 1040, a box of 400 by 300 goes to 760, 370.
        QRect place = formAboutBox->frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        formAboutBox->move(place.topLeft());
    }
    // Blocks until the box is closed; the box is then kept and used again the next time.
    formAboutBox->exec();
}

} // namespace ferrule
