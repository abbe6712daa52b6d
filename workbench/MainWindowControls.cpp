// The main window's controls and their places at 100%: the panel at the top (register lines,
// picture buttons, command buttons, status line) and the notebook (source, list file, configuration).

#include "workbench/MainWindow.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "devices/common/FontsAndStamps.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/Glyphs.h"
#include "workbench/SourceEditor.h"

namespace ferrule {

namespace {

// Takes the active group's colour, whether or not the window is active. It is read once per call:
// a widget coloured with it doesn't follow a later change of the application's palette.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// A label whose background the palette decides, at its place in the layout.
QLabel* MakeLabel(QWidget* parent, ZoomLayout& layout, const char* name, QRect place, ZoomLayout::FontAt font,
                  const QString& hint) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The font goes in as a function of the zoom percentage, not as a finished font, so it can be
    // worked out again for another zoom.
    layout.place(label, place, std::move(font));
    label->setToolTip(hint);
    // Without this the label would let the panel show through, and a Window colour set in its
    // palette, as the status line's is, would not be painted.
    label->setAutoFillBackground(true);
    // QLabel otherwise guesses the format, and text that looks like markup would be rendered
    // instead of shown as it stands.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The picture buttons' grid: three columns right of the register lines.
QRect PictureButtonPlace(int slot) { return {288 + 24 * (slot % 3), 3 + 23 * (slot / 3), 23, 23}; }

// The slot counts row by row from 0. Slot 4 is column 1 of row 1, so its button stands at 288 + 24
// = 312, 3 + 23 = 26. Columns are 24 apart for a 23 pixel button, which leaves a gap of one pixel;
// rows touch.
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
    // The button has a picture and no text, so this name is what a screen reader can announce.
    b->setAccessibleName(accessibleName);
    return b;
}

// The register lines' font: "Courier New" 12 pixels, seven pixels a character (the lines' widths
// assume it: 133 = 19 characters), both times the factor.
QFont RegisterFont(int percent) {
    QFont f = CourierFont(ZoomedEdge(12, percent));
    // The spacing makes up the difference between the font's own advance and the wanted one. If
    // "0" measures 7.2 pixels at 100%, it is -0.2; at 150% the target is 10.5. The advance is
    // measured before the spacing is set, so it isn't counted twice.
    f.setLetterSpacing(QFont::AbsoluteSpacing,
                       7.0 * percent / 100.0 - QFontMetricsF(f).horizontalAdvance(QLatin1Char('0')));
    return f;
}

// Turns a font for 100% into a function of the zoom. The font is captured by value, since the
// function outlives the caller's temporary.
ZoomLayout::FontAt ZoomedFont(const QFont& font) {
    return [font](int percent) { return Zoomed(font, percent); };
}

} // namespace

void MainWindow::setTabStops(QPlainTextEdit* view) {
    // The distance is in pixels, measured in the font the view has now, so this must be called
    // again after each change of font.
    view->setTabStopDistance(8 * QFontMetricsF(view->font()).horizontalAdvance(QLatin1Char(' ')));
}

void MainWindow::createPanelTop() {
    ui_.panelTop = new QFrame(this);
    ui_.panelTop->setObjectName(QStringLiteral("PanelTop"));
    ui_.panelTop->setFixedHeight(92); // times the zoom: zoomOwnLayout
    ui_.panelTop->setFrameShape(QFrame::NoFrame);
    ui_.panelTop->setAutoFillBackground(true);
    ui_.panelTop->installEventFilter(this);

    // The two bevels are made before the register lines because later siblings are stacked on top;
    // made afterwards they would cover the labels that lie inside them.
    ui_.bevel1 = new QFrame(ui_.panelTop);
    ui_.bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout_.place(ui_.bevel1, {3, 2, 141, 70});
    ui_.bevel2 = new QFrame(ui_.panelTop);
    ui_.bevel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout_.place(ui_.bevel2, {145, 2, 141, 70});

    createRegisterLines();
    createPictureButtons();
    createCommandButtons();

    // The width of 638 is only a start; panelResized fits the line to the panel.
    ui_.statusLine =
        MakeLabel(ui_.panelTop, layout_, "LabelCurrInstr", {1, 74, 638, 16}, ZoomedFont(CourierFont(13)), QString());
    ui_.statusLine->setText(QString());
    QPalette pal = ui_.statusLine->palette();
    pal.setColor(QPalette::Window, ButtonFace());
    // Text and background are both fixed here, so the line doesn't take its text colour from the
    // surrounding palette.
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
    // The order is the index in ui_.registerLines: AL to DL are 0 to 3, then IP, SP and SR. SR is
    // narrower than the others, 77 pixels or 11 characters of 7.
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
    // Six spaces and four letters make 10 characters, which fill the label's 70 pixels exactly.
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
        // Place 0 becomes slot 3, the first of the second row. The accessible name is the menu
        // caption without its "&", which would otherwise be part of the name.
        QToolButton* b =
            MakePictureButton(ui_.panelTop, layout_, row.buttonName, ButtonIcon(row.paintButton), row.buttonHint,
                              3 + row.place, QString::fromLatin1(row.menuCaption).remove(QLatin1Char('&')));
        // Indexed by the window's id, while the place on the panel comes from row.place; the two
        // orders are independent.
        ui_.deviceButtons[static_cast<size_t>(row.id)] = b;
        // The id is copied into the lambda, which runs long after the loop has ended.
        connect(b, &QToolButton::clicked, this, [this, id = row.id] { windows_->showPeripheral(id); });
    }
}

void MainWindow::createCommandButtons() {
    struct TextButton {
        // Points at the member of ui_ that receives the button, so the loop can fill it in; the
        // connections after the loop rely on that.
        QPushButton** button;
        const char* name;
        QRect place;
        const char* caption;
        const char* hint;
        // Null for a button whose click needs an argument; those are connected by hand after the
        // loop.
        void (MainWindow::*click)();
    };
    // The letter after "&" is the button's Alt key, and the notebook's tabs and the menus draw on
    // the same letters: one used twice becomes ambiguous and no longer clicks its button. The last
    // three have a height of 0 instead of being hidden, because Qt ignores the shortcut of a
    // hidden button.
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
    // Stands after the loop because ui_.showRamButton is set only there.
    connect(ui_.showRamButton, &QPushButton::clicked, this, [this] { windows_->showPeripheral(Peripheral::Ram()); });
    // Only the Alt keys reach the three invisible buttons; they prepare the RAM window's view. They
    // are never a place for the focus, so the Alt key leaves it where it is.
    const std::pair<QPushButton*, MemoryView> views[3] = {{ui_.ramHexButton, MemoryView::Hex},
                                                          {ui_.ramAsciiButton, MemoryView::Ascii},
                                                          {ui_.ramSourceButton, MemoryView::Source}};
    for (const auto& [button, memoryView] : views) {
        button->setFocusPolicy(Qt::NoFocus);
        // Their captions are the bare letters X, Y and Z, so the name comes from the view that
        // each one chooses.
        button->setAccessibleName(MemoryWindow::Caption(memoryView));
        // Copied under a new name, since the loop's variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, v = memoryView] { windows_->setMemoryView(v); });
    }
}

void MainWindow::createNotebook() {
    ui_.notebook = new QTabWidget(this);
    ui_.notebook->setObjectName(QStringLiteral("TabbedNotebook"));

    // Sets up what the source and the list file share. The font comes before the tab stops, which
    // are measured in it.
    const auto textView = [this](const char* name, QPlainTextEdit* view) {
        view->setObjectName(QString::fromLatin1(name));
        layout_.setFont(view, CourierFont(13));
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setTabStops(view);
        return view;
    };
    ui_.sourceEditor = new SourceEditor;
    // The result is dropped because it is a plain QPlainTextEdit pointer, while ui_.sourceEditor
    // keeps the derived type.
    textView("memoSource", ui_.sourceEditor);
    ui_.sourceEditor->setTabChangesFocus(false); // the Tab key inserts a tab
    ui_.notebook->addTab(ui_.sourceEditor, QStringLiteral("So&urce"));
    ui_.sourceEditor->setAccessibleName(QStringLiteral("Source"));

    ui_.listView = textView("MemoList", new QPlainTextEdit);
    ui_.listView->setReadOnly(true);
    QPalette listPalette = ui_.listView->palette();
    // Set for all three groups, so the grey stays when the window loses the focus or the view is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        listPalette.setColor(group, QPalette::Base, ButtonFace());
    ui_.listView->setPalette(listPalette);
    ui_.notebook->addTab(ui_.listView, QStringLiteral("L&ist File"));
    ui_.listView->setAccessibleName(QStringLiteral("List File"));

    // Builds the page that the next line adds. The order of the addTab calls fixes the tabs'
    // indexes: source 0, list file 1, configuration 2.
    createConfiguration();
    ui_.notebook->addTab(ui_.configurationPage, QStringLiteral("Confi&guration"));
    // Connected once the tabs are in, because adding the first tab to an empty notebook already
    // emits currentChanged and would call notebookClicked during construction.
    connect(ui_.notebook, &QTabWidget::currentChanged, this, &MainWindow::notebookClicked);
    // A click on the tab that is already open doesn't change the current one, so only this signal
    // reports it. A click on another tab raises both, so notebookClicked must bear being called
    // twice.
    connect(ui_.notebook, &QTabWidget::tabBarClicked, this, [this] { notebookClicked(); });
}

// The status line reaches as far right as it stands in from the left (1 pixel at 100%).
void MainWindow::panelResized() {
    // With a panel 640 pixels wide at 100% this gives 640 - 1 - 1 = 638, the width set at
    // creation. The x is read from the label, so it must already stand at its place for the
    // current zoom.
    ui_.statusLine->resize(ui_.panelTop->width() - ui_.statusLine->x() - ZoomedEdge(1, layout_.percent()),
                           ui_.statusLine->height());
}

} // namespace ferrule
