#include "devices/ramHex.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include "devices/DeviceWindow.h"
#include "machine/Taaa.h"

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

// Draws a cell's text at (x, y); returns the x just past it.
int DrawCell(QPainter& p, TextStamps& stamps, int x, int y, const QString& text, CellColour c) {
    const QImage& stamp = stamps.get(text, Fore(c), Back(c), Key(c));
    p.drawImage(x, y, stamp);
    return x + stamp.width();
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

QString TFormRamHex::Caption(RamView view) {
    switch (view) {
    case RamView::Ascii: return QStringLiteral("RAM ASCII View");
    case RamView::Source: return QStringLiteral("RAM SourceCode View");
    default: return QStringLiteral("RAM Hexadecimal View");
    }
}

std::string TFormRamHex::CellText(const tokNode& cell, RamView view) {
    switch (view) {
    case RamView::Ascii: return std::string{' ', static_cast<char>(cell.value & 0xFF), ' '};
    case RamView::Source: return cell.text;
    default: return cell.hex;
    }
}

CellColour TFormRamHex::ColourAt(const Taaa& machine, int address) {
    // When IP and SP point at the same cell it shows as the IP cell.
    if (address == (machine.reg[IP] & 0xFF)) return CellColour::IP;
    if (address == (machine.reg[SP] & 0xFF)) return CellColour::SP;
    return CellColour::Normal;
}

QFont TFormRamHex::RamFont() {
    // Crisp glyphs: a text drawn again over itself (nothing is cleared between repaints) leaves
    // the same pixels.
    QFont f = CourierFont(11);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void TFormRamHex::paint(QPainter& p, const Taaa& machine, RamView view, int cellWidth, int cellHeight) {
    QFont heading = RamFont();
    heading.setBold(true);
    TextStamps headings(heading), cells(RamFont());
    DrawHeadingsAt(p, headings, cellWidth, cellHeight);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const int a = 16 * j + i;
            const tokNode* cell = machine.ram[static_cast<size_t>(a)];
            if (cell == nullptr) continue;
            DrawCell(p, cells, cellWidth * (i + 1), cellHeight * (j + 1), Latin1(CellText(*cell, view)),
                     ColourAt(machine, a));
        }
}

TFormRamHex::TFormRamHex(const Taaa& machine, QWidget* parent)
    : QWidget(parent, ToolWindowFlags(parent, true)), machine_(machine),
      font_(RamFont()),
      headingFont_([] {
          QFont f = RamFont();
          f.setBold(true);
          return f;
      }()),
      stamps_(font_),
      headingStamps_(headingFont_) {
    setObjectName(QStringLiteral("FormRamHex"));
    setWindowTitle(Caption(RamView::Hex));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Black text on white, also as the window's own colours and font.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(font_);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    {
        // The panel keeps the system's button-face look, not the grid's white.
        const QPalette system = QApplication::palette();
        QPalette pal = Panel1->palette();
        pal.setColor(QPalette::Window, system.color(QPalette::Button));
        pal.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
        Panel1->setPalette(pal);
    }
    const QFont buttonFont = CourierFont(13);
    auto button = [&](const char* name, const char* caption, QRect r) {
        auto* b = new QRadioButton(QString::fromLatin1(caption), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(buttonFont);
        b->setGeometry(r);
        return b;
    };
    RadioButtonHex = button("RadioButtonHex", "&X Hexadecimal", QRect(7, 7, 135, 17));
    RadioButtonASCII = button("RadioButtonASCII", "&Y ASCII", QRect(149, 7, 87, 17));
    RadioButtonSource = button("RadioButtonSource", "&Z Source", QRect(244, 7, 95, 17));
    RadioButtonHex->setChecked(true);
    connect(RadioButtonHex, &QRadioButton::clicked, this, [this] { SelectView(RamView::Hex); });
    connect(RadioButtonASCII, &QRadioButton::clicked, this, [this] { SelectView(RamView::Ascii); });
    connect(RadioButtonSource, &QRadioButton::clicked, this, [this] { SelectView(RamView::Source); });

    // Picks up a move of the window (which raises no resize) and repaints everything.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TFormRamHex::FormResize);
    Timer1->start();

    resize(375, 301);
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    ClearRamView();
}

// The frame's place and the outer size both ways, so that saving and applying never drift by the
// frame. Until the first showing has fitted the client into the outer size, the size is the outer one.
WindowBounds TFormRamHex::currentBounds() const {
    const QSize extra = fit_.done() ? FrameExtra(this) : QSize(0, 0);
    return {static_cast<int16_t>(y()), static_cast<int16_t>(x()), static_cast<int16_t>(width() + extra.width()),
            static_cast<int16_t>(height() + extra.height())};
}

void TFormRamHex::applyBounds(const WindowBounds& b) {
    const WindowBounds target = b; // read all four values before any is applied
    const QSize extra = fit_.done() ? FrameExtra(this) : QSize(0, 0);
    applying_ = true;
    resize(QSize(target.width - extra.width(), target.height - extra.height()).expandedTo(QSize(1, 1)));
    move(target.left, target.top);
    applying_ = false;
}

void TFormRamHex::ClearRamView() {
    const QSize client = size().expandedTo(QSize(1, 1));
    if (grid_.size() != client) grid_ = QImage(client, QImage::Format_RGB32);
    grid_.fill(Qt::white);
    cellWidth = static_cast<int16_t>(width() / 17);
    cellHeight = static_cast<int16_t>((height() - kPanelHeight) / 17);
    for (Shown& s : shown_) s.drawn = false;
    headingsDrawn_ = false;
}

void TFormRamHex::DrawHeadings(QPainter& p) {
    DrawHeadingsAt(p, headingStamps_, cellWidth, cellHeight);
    headingsDrawn_ = true;
}

int TFormRamHex::DrawRowFrom(QPainter& p, int row, int column) {
    // Start at the leftmost cell whose text reaches into the changed one: the grid is drawn from
    // left to right without clearing, and each text covers what texts to its left spilt into its place.
    int start = column;
    for (int k = column - 1; k >= 0; --k) {
        const Shown& left = shown_[static_cast<size_t>(16 * row + k)];
        if (left.drawn && left.right > cellWidth * (column + 1)) start = k;
    }
    for (int i = start; i < 16; ++i) DrawCellAt(p, row, i);
    return start;
}

void TFormRamHex::DrawCellAt(QPainter& p, int row, int column) {
    const int a = 16 * row + column;
    const tokNode* cell = machine_.ram[static_cast<size_t>(a)];
    if (cell == nullptr) return; // an empty cell draws nothing
    Shown& s = shown_[static_cast<size_t>(a)];
    s.text = CellText(*cell, view_);
    s.colour = ColourAt(machine_, a);
    s.drawn = true;
    s.right = DrawCell(p, stamps_, cellWidth * (column + 1), cellHeight * (row + 1), Latin1(s.text), s.colour);
}

void TFormRamHex::Refresh() {
    QPainter p(&grid_);
    if (!headingsDrawn_) DrawHeadings(p);
    rowsRedrawn_ = 0;
    dirty_ = QRect();
    const int lineHeight = QFontMetrics(font_).height();
    if (lineHeight > cellHeight) {
        // The rows overlap: a row drawn again would cover the row below it, which a repaint draws
        // later. Once anything changed, the whole grid again in its drawing order.
        bool changed = false;
        for (int a = 0; a < 256 && !changed; ++a) {
            const tokNode* cell = machine_.ram[static_cast<size_t>(a)];
            if (cell == nullptr) continue;
            const Shown& s = shown_[static_cast<size_t>(a)];
            changed = !s.drawn || s.colour != ColourAt(machine_, a) || s.text != CellText(*cell, view_);
        }
        if (!changed) return;
        DrawHeadings(p);
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) DrawCellAt(p, j, i);
        rowsRedrawn_ = 16;
        dirty_ = grid_.rect();
        return;
    }
    for (int j = 0; j < 16; ++j) {
        int first = -1;
        for (int i = 0; i < 16 && first < 0; ++i) {
            const int a = 16 * j + i;
            const tokNode* cell = machine_.ram[static_cast<size_t>(a)];
            if (cell == nullptr) continue;
            const Shown& s = shown_[static_cast<size_t>(a)];
            if (!s.drawn || s.colour != ColourAt(machine_, a) || s.text != CellText(*cell, view_)) first = i;
        }
        if (first < 0) continue;
        DrawRowFrom(p, j, first);
        dirty_ |= QRect(0, cellHeight * (j + 1), width(), lineHeight);
        ++rowsRedrawn_;
    }
}

void TFormRamHex::PaintRamView() {
    Refresh();
    if (rowsRedrawn_ > 0) update(dirty_);
}

void TFormRamHex::FormResize() {
    if (applying_) {
        // The view's own placement is being applied: nothing to save.
    } else if (view_ == RamView::Source) {
        sourceBounds = currentBounds();
    } else {
        normalBounds = currentBounds();
    }
    ClearRamView();
    PaintRamView();
    update();
}

void TFormRamHex::SelectView(RamView view) {
    view_ = view;
    applyBounds(view == RamView::Source ? sourceBounds : normalBounds);
    setWindowTitle(Caption(view));
    ClearRamView();
    PaintRamView();
    update();
}

void TFormRamHex::setRamView(RamView view) {
    QRadioButton* b = view == RamView::Source  ? RadioButtonSource
                      : view == RamView::Ascii ? RadioButtonASCII
                                               : RadioButtonHex;
    b->setChecked(true);
    SelectView(view);
}

void TFormRamHex::paintEvent(QPaintEvent*) {
    Refresh();
    QPainter p(this);
    p.drawImage(0, 0, grid_);
}

void TFormRamHex::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_.check(this);
    Panel1->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    FormResize();
}

void TFormRamHex::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fit_.check(this);
}

void TFormRamHex::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fit_.check(this);
}

} // namespace ferrule
