#include "devices/vdu/VduWindow.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "machine/Machine.h"

namespace ferrule {

namespace {

// The character of a cell: its value's low 8 bits, as a Latin-1 glyph; -1 for an empty cell.
int CodeAt(const Machine& m, int address) {
    return m.cellState(address) == CellState::Empty ? -1 : (m.readRam(address) & 0xFF);
}

void DrawChar(QPainter& p, TextStamps& stamps, int code, int x, int y) {
    p.drawImage(x, y, stamps.get(QString(QChar(static_cast<char16_t>(code))), Qt::white, Qt::black, 0));
}

} // namespace

QFont VduWindow::VduFont(int percent) {
    // Crisp glyphs, so that a character drawn again over itself leaves the same pixels.
    QFont f = Zoomed(CourierFont(13), percent);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

VduWindow::VduWindow(const Machine& machine, QWidget* parent)
    : DeviceWindow(parent, QString::fromLatin1(kCaption), kHelpTopic, true), machine_(machine), stamps_(VduFont()),
      glyphHeight_(QFontMetrics(VduFont()).height()) {
    setObjectName(QStringLiteral("formVdu"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // White characters on a black screen, also as the window's own colours and font.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFont(VduFont());
    resize(200, 90);
    clear();
}

void VduWindow::paint(QPainter& p, const Machine& machine, int cellWidth, int cellHeight, int percent) {
    TextStamps stamps(VduFont(percent), p.device()->devicePixelRatioF());
    for (int m = 0; m < 16; ++m)
        for (int n = 0; n < 4; ++n) {
            const int code = CodeAt(machine, kFirstAddress + 16 * n + m);
            if (code >= 0) DrawChar(p, stamps, code, cellWidth * m, cellHeight * n);
        }
}

void VduWindow::paintButtonPicture(QPainter& p) {
    // A grey monitor with two lines of text on its black screen, on its foot.
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 1, 13, 10);
    p.fillRect(3, 3, 10, 7, Qt::black);
    p.setPen(Qt::white);
    p.drawLine(4, 5, 8, 5);
    p.drawLine(4, 7, 10, 7);
    p.setPen(Qt::black);
    p.drawRect(4, 12, 7, 2);
}

void VduWindow::setZoom(int percent) {
    if (percent == zoom_) return;
    // The outer size scales, frame included, as the settings keep it; until the first showing the
    // size given is the outer one.
    const QSize extra = fit_.done() ? FrameExtra(this) : QSize(0, 0);
    const QSize outer = Rezoomed(size() + extra, zoom_, percent);
    zoom_ = percent;
    const QFont font = VduFont(percent);
    setFont(font);
    stamps_ = TextStamps(font, devicePixelRatioF());
    glyphHeight_ = QFontMetrics(font).height();
    if (!isMaximized() && !isFullScreen()) resize((outer - extra).expandedTo(QSize(1, 1)));
    clear();
    update();
}

void VduWindow::clear() {
    const QSize client = size();
    const QSize picture = client.expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    if (!PictureIs(screen_, picture, ratio)) screen_ = PictureImage(picture, ratio);
    stamps_.setDevicePixelRatio(ratio);
    screen_.fill(Qt::black);
    cellWidth = static_cast<int16_t>(client.width() / 16);
    cellHeight = static_cast<int16_t>(client.height() / 4);
    shown_.fill(-1);
}

void VduWindow::drawRow(QPainter& p, int row) {
    // A whole row in column order, so that a glyph wider than its cell is covered by the next one.
    for (int m = 0; m < 16; ++m) {
        const int i = 16 * row + m;
        const int code = CodeAt(machine_, kFirstAddress + i);
        if (code < 0) continue;
        DrawChar(p, stamps_, code, cellWidth * m, cellHeight * row);
        shown_[static_cast<size_t>(i)] = code;
    }
}

QRect VduWindow::drawChanges() {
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
        return rect();
    }
    QRect redrawn;
    for (int n = 0; n < 4; ++n) {
        bool changed = false;
        for (int m = 0; m < 16 && !changed; ++m) {
            const int code = CodeAt(machine_, kFirstAddress + 16 * n + m);
            changed = code >= 0 && code != shown_[static_cast<size_t>(16 * n + m)];
        }
        if (!changed) continue;
        drawRow(p, n);
        // The whole width: a glyph wider than its cell reaches into the next one.
        redrawn |= QRect(0, cellHeight * n, width(), cellHeight);
    }
    return redrawn;
}

void VduWindow::refresh() {
    // Only the rows drawn again need the screen; a step that left C0..FF alone repaints nothing.
    const QRect redrawn = drawChanges();
    if (!redrawn.isEmpty()) update(redrawn);
}

void VduWindow::modelChanged() { drawChanges(); }

void VduWindow::paintEvent(QPaintEvent*) {
    if (screen_.devicePixelRatio() != devicePixelRatioF()) clear(); // moved to a screen of another ratio
    drawChanges();
    QPainter p(this);
    p.drawImage(0, 0, screen_);
}

void VduWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit_.check(this);
    clear();
    update();
}

void VduWindow::showEvent(QShowEvent* event) {
    DeviceWindow::showEvent(event);
    fit_.check(this);
}

void VduWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    fit_.check(this);
}

void VduWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) clear();
    QWidget::changeEvent(event);
}

} // namespace ferrule
