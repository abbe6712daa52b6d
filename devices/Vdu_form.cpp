#include "devices/Vdu_form.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "devices/DeviceWindow.h"
#include "machine/Taaa.h"

namespace ferrule {

namespace {

// The character of a cell: its value's low 8 bits, as a Latin-1 glyph; -1 for an empty cell.
int CodeAt(const Taaa& m, int address) {
    const tokNode* cell = m.ram[static_cast<size_t>(address)];
    return cell == nullptr ? -1 : (cell->value & 0xFF);
}

void DrawChar(QPainter& p, TextStamps& stamps, int code, int x, int y) {
    p.drawImage(x, y, stamps.get(QString(QChar(static_cast<char16_t>(code))), Qt::white, Qt::black, 0));
}

} // namespace

QFont TformVdu::VduFont() {
    // Crisp glyphs, so that a character drawn again over itself leaves the same pixels.
    QFont f = CourierFont(13);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

TformVdu::TformVdu(const Taaa& machine, QWidget* parent)
    : QWidget(parent, ToolWindowFlags(parent, true)), machine_(machine), stamps_(VduFont()),
      glyphHeight_(QFontMetrics(VduFont()).height()) {
    setObjectName(QStringLiteral("formVdu"));
    setWindowTitle(QStringLiteral("VDU C0..FF"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // White characters on a black screen, also as the window's own colours and font.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFont(VduFont());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus); // a click makes the window take F1
    resize(200, 90);
    ClearVdu();
}

void TformVdu::paint(QPainter& p, const Taaa& machine, int cellWidth, int cellHeight) {
    TextStamps stamps(VduFont());
    for (int m = 0; m < 16; ++m)
        for (int n = 0; n < 4; ++n) {
            const int code = CodeAt(machine, kFirstAddress + 16 * n + m);
            if (code >= 0) DrawChar(p, stamps, code, cellWidth * m, cellHeight * n);
        }
}

void TformVdu::ClearVdu() {
    const QSize client = size();
    if (screen_.size() != client) screen_ = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    screen_.fill(Qt::black);
    cellWidth = static_cast<int16_t>(client.width() / 16);
    cellHeight = static_cast<int16_t>(client.height() / 4);
    shown_.fill(-1);
}

void TformVdu::DrawRow(QPainter& p, int row) {
    // A whole row in column order, so that a glyph wider than its cell is covered by the next one.
    for (int m = 0; m < 16; ++m) {
        const int i = 16 * row + m;
        const int code = CodeAt(machine_, kFirstAddress + i);
        if (code < 0) continue;
        DrawChar(p, stamps_, code, cellWidth * m, cellHeight * row);
        shown_[static_cast<size_t>(i)] = code;
    }
}

QRect TformVdu::Refresh() {
    QPainter p(&screen_);
    if (glyphHeight_ > cellHeight) {
        // The rows overlap: a row drawn again would cover the row below it, which a repaint draws
        // later. Once anything changed, all 64 characters again, column by column.
        bool changed = false;
        for (int i = 0; i < 64 && !changed; ++i) {
            const int code = CodeAt(machine_, kFirstAddress + i);
            changed = code >= 0 && code != shown_[static_cast<size_t>(i)];
        }
        if (!changed) return {};
        for (int m = 0; m < 16; ++m)
            for (int n = 0; n < 4; ++n) {
                const int i = 16 * n + m;
                const int code = CodeAt(machine_, kFirstAddress + i);
                if (code < 0) continue;
                DrawChar(p, stamps_, code, cellWidth * m, cellHeight * n);
                shown_[static_cast<size_t>(i)] = code;
            }
        return screen_.rect();
    }
    QRect redrawn;
    for (int n = 0; n < 4; ++n) {
        bool changed = false;
        for (int m = 0; m < 16 && !changed; ++m) {
            const int code = CodeAt(machine_, kFirstAddress + 16 * n + m);
            changed = code >= 0 && code != shown_[static_cast<size_t>(16 * n + m)];
        }
        if (!changed) continue;
        DrawRow(p, n);
        // The whole width: a glyph wider than its cell reaches into the next one.
        redrawn |= QRect(0, cellHeight * n, screen_.width(), cellHeight);
    }
    return redrawn;
}

void TformVdu::PaintVdu() {
    // Only the rows drawn again need the screen; a step that left C0..FF alone repaints nothing.
    const QRect redrawn = Refresh();
    if (!redrawn.isEmpty()) update(redrawn);
}

void TformVdu::paintEvent(QPaintEvent*) {
    Refresh();
    QPainter p(this);
    p.drawImage(0, 0, screen_);
}

void TformVdu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_.check(this);
    ClearVdu();
    update();
}

void TformVdu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    fit_.check(this);
}

void TformVdu::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fit_.check(this);
}

void TformVdu::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ClearVdu();
    QWidget::changeEvent(event);
}

void TformVdu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        if (onHelp) onHelp(kHelpTopic);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ferrule
