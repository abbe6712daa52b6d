/*
 * Draws the two digits with their wiring into a picture and follows the model as bytes are
 * written. The whole picture is the board plus, once a byte was written, both digits. After a
 * write modelChanged draws just the digits over the existing picture, while modelRestored paints
 * the whole picture again. The segment shapes come from SevenSegmentModel::SegmentLines, so
 * drawing code and model share one geometry.
 */
#include "devices/seven_segment/SevenSegmentWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPolygon>

#include "devices/common/TerminalStrip.h"

namespace ferrule {

namespace {

// Bit 0 is left out because it selects the display and has no segment.
constexpr uint8_t kSegmentMasks[7] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02};
constexpr int kTerminalY = 176;
const QColor kWire(230, 230, 200);

// Eight terminals along the bottom edge, above the readout.
const TerminalStrip kTerminals{66, kTerminalY - 2, QRect(26, kTerminalY - 7, 32, 14),
                               QRect(130, kTerminalY - 7, 32, 14), QColor(255, 255, 255)};

// Unlit segments are drawn too, in their own colour, so painting a new pattern over an old one
// also puts out the segments that went dark.
void PaintSegments(QPainter& p, uint8_t pattern, int display, const QColor& lit, const QColor& unlit) {
    for (uint8_t mask : kSegmentMasks) {
        p.setPen(QPen((pattern & mask) ? lit : unlit, 1));
        for (const PixelLine& l : SevenSegmentModel::SegmentLines(mask, display)) p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

// With tipX 90 the bubble covers x 90 to 94 and the triangle 94 to 104. Both are filled, so the
// wire has to be drawn first for the symbol to hide the stretch beneath it.
void PaintInverter(QPainter& p, int tipX, int y) {
    // A triangle pointing left with the negation bubble at its tip.
    p.setPen(QPen(kWire, 1));
    p.setBrush(QColor(0, 100, 0));
    p.drawPolygon(QPolygon({QPoint(tipX + 4, y), QPoint(tipX + 14, y - 6), QPoint(tipX + 14, y + 6)}));
    p.drawEllipse(QPoint(tipX + 2, y), 2, 2);
}

} // namespace

SevenSegmentWindow::SevenSegmentWindow(const SevenSegmentModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(199, 205), QColor(0, 128, 0), QSize(200, 200)) {
    setObjectName(QStringLiteral("formSevenSeg"));
    readout = addReadout(QStringLiteral("sevSegLabel"), QPoint(62, 184));
    renderPicture();
}

// The right digit is painted even if only the left was written; its initial pattern 0 then turns
// the outlines of its segments black.
void SevenSegmentWindow::paint(QPainter& p, const SevenSegmentModel& model) {
    paintBoard(p);
    if (!model.drawn()) return;
    paintDisplay(p, model.rightPattern, 1);
    paintDisplay(p, model.leftPattern, 0);
}

void SevenSegmentWindow::paintBoard(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, 200, 200, QColor(0, 128, 0));
    p.setFont(SansFont(12, true));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 2, 200, 16), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("PORT 2"));

    // Segment bits 7..1: from each terminal up to its bus line, which feeds the same segment of
    // both displays through a drop into the bottom of each body.
    p.setPen(QPen(kWire, 1));
    // Bit 7 has k = 0: bus at y 128, drops at x 37 and 121. Bit 1 has k = 6: bus at y 146, drops
    // at x 73 and 157. The drops lie 84 apart, the same distance as the two digits, and end just
    // below the bodies.
    for (int bit = 7; bit >= 1; --bit) {
        const int k = 7 - bit;
        const int busY = 128 + 3 * k;
        const int tx = kTerminals.terminalX(bit);
        const int leftDrop = 37 + 6 * k, rightDrop = 121 + 6 * k;
        p.drawLine(tx, kTerminalY, tx, busY);
        p.drawLine(leftDrop, busY, rightDrop, busY);
        p.drawLine(leftDrop, busY, leftDrop, 122);
        p.drawLine(rightDrop, busY, rightDrop, 122);
        // A 3 by 3 dot marks the junction of terminal wire and bus.
        p.fillRect(tx - 1, busY - 1, 3, 3, kWire);
    }
    // The LSB enables the right display directly and the left one through an inverter.
    const int lsb = kTerminals.terminalX(0), topY = 30;
    // The wire leaves its terminal, turns right at y 164 below the lowest bus, climbs at x 184
    // beside the right body and runs back left above both. The right display's drop at x 140
    // branches off before the inverter, the left one's at x 56 after it.
    p.drawLine(lsb, kTerminalY, lsb, 164);
    p.drawLine(lsb, 164, 184, 164);
    p.drawLine(184, 164, 184, topY);
    p.drawLine(184, topY, 56, topY);
    p.drawLine(140, topY, 140, 39);
    p.drawLine(56, topY, 56, 39);
    p.fillRect(139, topY - 1, 3, 3, kWire);
    PaintInverter(p, 90, topY);
    p.setFont(SansFont(8));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(143, 30, 20, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EN"));
    p.drawText(QRect(59, 30, 20, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EN"));

    // The two display bodies with the outlines of their unlit segments.
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRect(29, 40, 53, 81), 3, 3);
    p.drawRoundedRect(QRect(113, 40, 53, 81), 3, 3);
    // Pattern 0 lights nothing, so the empty lit colour is not used. The bodies must be filled
    // before this, or they would cover the outlines.
    PaintSegments(p, 0, 0, QColor(), QColor(48, 48, 40));
    PaintSegments(p, 0, 1, QColor(), QColor(48, 48, 40));

    PaintTerminalStrip(p, kTerminals);
    p.restore();
}

void SevenSegmentWindow::paintDisplay(QPainter& p, uint8_t pattern, int display) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintSegments(p, pattern, display, QColor(255, 255, 0), QColor(0, 0, 0));
    p.restore();
}

void SevenSegmentWindow::paintButtonPicture(QPainter& p) {
    // A red digit 2 on black.
    p.fillRect(0, 0, 16, 16, Qt::black);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    // In segment letters the strokes are a, b, g, e and d.
    p.drawLine(5, 2, 11, 2);
    p.drawLine(11, 2, 11, 7);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 8, 5, 13);
    p.drawLine(5, 14, 11, 14);
}

// Both digits are redrawn from their patterns, so the code need not know which one the byte
// addressed. The board is left alone.
void SevenSegmentWindow::modelChanged() {
    readout->setText(QString::fromStdString(model_.readout()));
    drawOnPicture([this](QPainter& p) {
        paintDisplay(p, model_.rightPattern, 1);
        paintDisplay(p, model_.leftPattern, 0);
    });
}

// A restored model can be back before its first write. The dark outlines of the unlit segments
// then have to return, and modelChanged would paint those segments black, so the picture is built
// again from the board up.
void SevenSegmentWindow::modelRestored() {
    readout->setText(QString::fromStdString(model_.readout()));
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
