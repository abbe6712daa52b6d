#include "devices/memory/MemoryWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include "machine/Machine.h"

namespace ferrule {

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const char kHexDigits[] = "0123456789ABCDEF";

QColor Fore(CellColour c) { return c == CellColour::Normal ? QColor(Qt::black) : kYellow; }
QColor Back(CellColour c) {
    switch (c) {
    case CellColour::IP: return kRed;
    case CellColour::SP: return kBlue;
    default: return Qt::white;
    }
}

// Cell texts are 8-bit text of the source or of the machine: one character per byte.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

int Key(CellColour c) { return static_cast<int>(c); }

bool IsEmpty(const Machine& m, int address) { return m.cellState(address) == CellState::Empty; }

// Draws a cell's text at (x, y); returns the x just past it.
int DrawCell(QPainter& p, TextStamps& stamps, int x, int y, const QString& text, CellColour c) {
    const QImage& stamp = stamps.get(text, Fore(c), Back(c), Key(c));
    p.drawImage(x, y, stamp);
    return x + TextStamps::WidthOf(stamp);
}

void DrawHeadingsAt(QPainter& p, TextStamps& stamps, int cellWidth, int cellHeight) {
    for (int i = 0; i < 16; ++i) {
        const QString col = QStringLiteral(" ") + QChar(kHexDigits[i]);
        p.drawImage(cellWidth * (i + 1), 0, stamps.get(col, kRed, Qt::white, 3));
    }
    for (int j = 0; j < 16; ++j) {
        const QString row = QString(QChar(kHexDigits[j])) + QChar('0');
        p.drawImage(0, cellHeight * (j + 1), stamps.get(row, kRed, Qt::white, 3));
    }
}

} // namespace

QString MemoryWindow::Caption(MemoryView view) {
    switch (view) {
    case MemoryView::Ascii: return QStringLiteral("RAM ASCII View");
    case MemoryView::Source: return QStringLiteral("RAM SourceCode View");
    default: return QStringLiteral("RAM Hexadecimal View");
    }
}

std::string MemoryWindow::CellText(const Machine& machine, const SourceMap* sourceMap, int address, MemoryView view) {
    switch (view) {
    case MemoryView::Ascii: return std::string{' ', static_cast<char>(machine.readRam(address) & 0xFF), ' '};
    case MemoryView::Source:
        if (sourceMap) return sourceMap->textOf(machine, address);
        return machine.cellState(address) == CellState::Written ? machine.cellHex(address) : std::string();
    default: return machine.cellHex(address);
    }
}

CellColour MemoryWindow::ColourAt(const Machine& machine, int address) {
    // When IP and SP point at the same cell it shows as the IP cell.
    if (address == machine.ip()) return CellColour::IP;
    if (address == machine.sp()) return CellColour::SP;
    return CellColour::Normal;
}

QFont MemoryWindow::RamFont(int percent) {
    // Crisp glyphs: a text drawn again over itself (nothing is cleared between repaints) leaves
    // the same pixels.
    QFont f = Zoomed(CourierFont(11), percent);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void MemoryWindow::paint(QPainter& p, const Machine& machine, MemoryView view, int cellWidth, int cellHeight,
                         int percent, const SourceMap* sourceMap) {
    QFont heading = RamFont(percent);
    heading.setBold(true);
    const qreal ratio = p.device()->devicePixelRatioF();
    TextStamps headings(heading, ratio), cells(RamFont(percent), ratio);
    DrawHeadingsAt(p, headings, cellWidth, cellHeight);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const int a = 16 * j + i;
            if (IsEmpty(machine, a)) continue;
            DrawCell(p, cells, cellWidth * (i + 1), cellHeight * (j + 1), Latin1(CellText(machine, sourceMap, a, view)),
                     ColourAt(machine, a));
        }
}

MemoryWindow::MemoryWindow(const Machine& machine, const SourceMap* sourceMap, QWidget* parent)
    : QWidget(parent, ToolWindowFlags(parent, true)), machine_(machine), sourceMap_(sourceMap), font_(RamFont()),
      headingFont_([] {
          QFont f = RamFont();
          f.setBold(true);
          return f;
      }()),
      stamps_(font_), headingStamps_(headingFont_) {
    setObjectName(QStringLiteral("FormRamHex"));
    setWindowTitle(Caption(MemoryView::Hex));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Black text on white, also as the window's own colours and font.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(font_);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
    colourPanel();
    const QFont buttonFont = CourierFont(13);
    auto button = [&](const char* name, const char* caption, QRect r) {
        auto* b = new QRadioButton(QString::fromLatin1(caption), panel);
        b->setObjectName(QString::fromLatin1(name));
        panelLayout_.place(b, r, buttonFont);
        return b;
    };
    hexButton = button("RadioButtonHex", "&X Hexadecimal", QRect(7, 7, 135, 17));
    asciiButton = button("RadioButtonASCII", "&Y ASCII", QRect(149, 7, 87, 17));
    sourceButton = button("RadioButtonSource", "&Z Source", QRect(244, 7, 95, 17));
    hexButton->setChecked(true);
    connect(hexButton, &QRadioButton::clicked, this, [this] { selectView(MemoryView::Hex); });
    connect(asciiButton, &QRadioButton::clicked, this, [this] { selectView(MemoryView::Ascii); });
    connect(sourceButton, &QRadioButton::clicked, this, [this] { selectView(MemoryView::Source); });

    // Picks up a move of the window (which raises no resize) and repaints everything.
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(5000);
    connect(timer, &QTimer::timeout, this, &MemoryWindow::saveBoundsAndRepaint);
    timer->start();

    resize(375, 301);
    panel->setGeometry(0, height() - panelHeight(), width(), panelHeight());
    clear();
}

int MemoryWindow::panelHeight() const { return ZoomedEdge(kPanelHeight, zoom_); }

void MemoryWindow::setZoom(int percent) {
    if (percent == zoom_) return;
    // The current view's placement as it stands; then both placements' sizes at the new zoom (the
    // settings keep them at 100%), their places unchanged.
    if (!applying_) (view_ == MemoryView::Source ? sourceBounds : normalBounds) = currentBounds();
    for (WindowBounds* b : {&normalBounds, &sourceBounds}) {
        const QSize s = Rezoomed(QSize(b->width, b->height), zoom_, percent);
        b->width = static_cast<int16_t>(s.width());
        b->height = static_cast<int16_t>(s.height());
    }
    zoom_ = percent;
    font_ = RamFont(percent);
    headingFont_ = font_;
    headingFont_.setBold(true);
    setFont(font_);
    stamps_ = TextStamps(font_, devicePixelRatioF());
    headingStamps_ = TextStamps(headingFont_, devicePixelRatioF());
    panelLayout_.apply(percent);
    if (!isMaximized() && !isFullScreen()) applyBounds(view_ == MemoryView::Source ? sourceBounds : normalBounds);
    panel->setGeometry(0, height() - panelHeight(), width(), panelHeight());
    clear();
    refresh();
    update();
}

// The frame's place and the outer size both ways, so that saving and applying never drift by the
// frame. Until the first showing has fitted the client into the outer size, the size is the outer one.
void MemoryWindow::colourPanel() {
    // The panel keeps the application's button-face look (the colour theme's), not the grid's white.
    const QPalette system = QApplication::palette();
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, system.color(QPalette::Button));
    panelPalette.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
    panel->setPalette(panelPalette);
}

void MemoryWindow::setSurround(Surround) { colourPanel(); }

WindowBounds MemoryWindow::currentBounds() const {
    const QSize extra = fit_.done() ? FrameExtra(this) : QSize(0, 0);
    return {static_cast<int16_t>(y()), static_cast<int16_t>(x()), static_cast<int16_t>(width() + extra.width()),
            static_cast<int16_t>(height() + extra.height())};
}

void MemoryWindow::applyBounds(const WindowBounds& b) {
    const WindowBounds target = b; // read all four values before any is applied
    const QSize extra = fit_.done() ? FrameExtra(this) : QSize(0, 0);
    applying_ = true;
    resize(QSize(target.width - extra.width(), target.height - extra.height()).expandedTo(QSize(1, 1)));
    move(target.left, target.top);
    applying_ = false;
}

void MemoryWindow::clear() {
    const QSize client = size().expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    if (!PictureIs(grid_, client, ratio)) grid_ = PictureImage(client, ratio);
    stamps_.setDevicePixelRatio(ratio);
    headingStamps_.setDevicePixelRatio(ratio);
    grid_.fill(Qt::white);
    cellWidth = static_cast<int16_t>(width() / 17);
    cellHeight = static_cast<int16_t>((height() - panelHeight()) / 17);
    for (Shown& s : shown_) s.drawn = false;
    headingsDrawn_ = false;
}

bool MemoryWindow::changedSinceDrawn(int address) const {
    if (IsEmpty(machine_, address)) return false; // an empty cell draws nothing
    const Shown& s = shown_[static_cast<size_t>(address)];
    return !s.drawn || s.colour != ColourAt(machine_, address) ||
           s.text != CellText(machine_, sourceMap_, address, view_);
}

void MemoryWindow::drawHeadings(QPainter& p) {
    DrawHeadingsAt(p, headingStamps_, cellWidth, cellHeight);
    headingsDrawn_ = true;
}

int MemoryWindow::drawRowFrom(QPainter& p, int row, int column) {
    // Start at the leftmost cell whose text reaches into the changed one: the grid is drawn from
    // left to right without clearing, and each text covers what texts to its left spilt into its place.
    int start = column;
    for (int k = column - 1; k >= 0; --k) {
        const Shown& left = shown_[static_cast<size_t>(16 * row + k)];
        if (left.drawn && left.right > cellWidth * (column + 1)) start = k;
    }
    for (int i = start; i < 16; ++i) drawCellAt(p, row, i);
    return start;
}

void MemoryWindow::drawCellAt(QPainter& p, int row, int column) {
    const int a = 16 * row + column;
    if (IsEmpty(machine_, a)) return; // an empty cell draws nothing
    Shown& s = shown_[static_cast<size_t>(a)];
    s.text = CellText(machine_, sourceMap_, a, view_);
    s.colour = ColourAt(machine_, a);
    s.drawn = true;
    s.right = DrawCell(p, stamps_, cellWidth * (column + 1), cellHeight * (row + 1), Latin1(s.text), s.colour);
}

void MemoryWindow::drawChanges() {
    QPainter p(&grid_);
    if (!headingsDrawn_) drawHeadings(p);
    rowsRedrawn_ = 0;
    dirty_ = QRect();
    const int lineHeight = QFontMetrics(font_).height();
    if (lineHeight > cellHeight) {
        // The rows overlap: a row drawn again would cover the row below it, which a repaint draws
        // later. Once anything changed, the whole grid again in its drawing order.
        bool changed = false;
        for (int a = 0; a < 256 && !changed; ++a) changed = changedSinceDrawn(a);
        if (!changed) return;
        drawHeadings(p);
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) drawCellAt(p, j, i);
        rowsRedrawn_ = 16;
        dirty_ = rect();
        return;
    }
    for (int j = 0; j < 16; ++j) {
        int first = -1;
        for (int i = 0; i < 16 && first < 0; ++i)
            if (changedSinceDrawn(16 * j + i)) first = i;
        if (first < 0) continue;
        drawRowFrom(p, j, first);
        dirty_ |= QRect(0, cellHeight * (j + 1), width(), lineHeight);
        ++rowsRedrawn_;
    }
}

void MemoryWindow::refresh() {
    drawChanges();
    if (rowsRedrawn_ > 0) update(dirty_);
}

void MemoryWindow::saveBoundsAndRepaint() {
    if (applying_) {
        // The view's own placement is being applied: nothing to save.
    } else if (view_ == MemoryView::Source) {
        sourceBounds = currentBounds();
    } else {
        normalBounds = currentBounds();
    }
    clear();
    refresh();
    update();
}

void MemoryWindow::selectView(MemoryView view) {
    view_ = view;
    applyBounds(view == MemoryView::Source ? sourceBounds : normalBounds);
    setWindowTitle(Caption(view));
    clear();
    refresh();
    update();
}

void MemoryWindow::setMemoryView(MemoryView view) {
    QRadioButton* b = view == MemoryView::Source ? sourceButton : view == MemoryView::Ascii ? asciiButton : hexButton;
    b->setChecked(true);
    selectView(view);
}

void MemoryWindow::paintEvent(QPaintEvent*) {
    if (grid_.devicePixelRatio() != devicePixelRatioF()) clear(); // moved to a screen of another ratio
    drawChanges();
    QPainter p(this);
    p.drawImage(0, 0, grid_);
}

void MemoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_.check(this);
    panel->setGeometry(0, height() - panelHeight(), width(), panelHeight());
    saveBoundsAndRepaint();
}

void MemoryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fit_.check(this);
}

void MemoryWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fit_.check(this);
}

} // namespace ferrule
