#include "devices/seven_segment/SevenSegmentWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPolygon>

#include "devices/common/TerminalStrip.h"
#include "devices/seven_segment/SevenSegmentGeometry.h"

namespace ferrule {

namespace {

using namespace seven_segment;

constexpr uint8_t kSegmentMasks[7] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02};
const QColor kWireColour = ToQColor(kWire);

QRect ToQRect(const Box& b) { return {b.left, b.top, b.width, b.height}; }

// Eight terminals along the bottom edge, above the readout.
const TerminalStrip kTerminals{kMsbTerminalX, kTerminalY - 2, ToQRect(kMsbLabel), ToQRect(kLsbLabel),
                               QColor(255, 255, 255)};

void PaintSegments(QPainter& p, uint8_t pattern, int display, const QColor& lit, const QColor& unlit) {
    for (uint8_t mask : kSegmentMasks) {
        p.setPen(QPen((pattern & mask) ? lit : unlit, 1));
        for (const PixelLine& l : SevenSegmentModel::SegmentLines(mask, display)) p.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

void PaintInverter(QPainter& p, int tipX, int y) {
    // A triangle pointing left with the negation bubble at its tip.
    p.setPen(QPen(kWireColour, 1));
    p.setBrush(ToQColor(kInverterFill));
    p.drawPolygon(QPolygon({QPoint(tipX + 4, y), QPoint(tipX + 14, y - 6), QPoint(tipX + 14, y + 6)}));
    p.drawEllipse(QPoint(tipX + 2, y), 2, 2);
}

} // namespace

SevenSegmentWindow::SevenSegmentWindow(const SevenSegmentModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(kWidth, kHeight), ToQColor(kBoard), QSize(200, 200)) {
    setObjectName(QStringLiteral("formSevenSeg"));
    readout = addReadout(QStringLiteral("sevSegLabel"), QPoint(kReadout.x, kReadout.y));
    renderPicture();
}

void SevenSegmentWindow::paint(QPainter& p, const SevenSegmentModel& model) {
    paintBoard(p);
    if (!model.drawn()) return;
    paintDisplay(p, model.rightPattern, 1);
    paintDisplay(p, model.leftPattern, 0);
}

void SevenSegmentWindow::paintBoard(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, 200, 200, ToQColor(kBoard));
    p.setFont(SansFont(12, true));
    p.setPen(QColor(255, 255, 255));
    p.drawText(ToQRect(kTitle), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("PORT 2"));

    // Segment bits 7..1: from each terminal up to its bus line, which feeds the same segment of
    // both displays through a drop into the bottom of each body.
    p.setPen(QPen(kWireColour, 1));
    for (int bit = 7; bit >= 1; --bit) {
        const int k = 7 - bit;
        const int busY = BusY(k);
        const int tx = kTerminals.terminalX(bit);
        const int leftDrop = LeftDropX(k), rightDrop = RightDropX(k);
        p.drawLine(tx, kTerminalY, tx, busY);
        p.drawLine(leftDrop, busY, rightDrop, busY);
        p.drawLine(leftDrop, busY, leftDrop, kDropTop);
        p.drawLine(rightDrop, busY, rightDrop, kDropTop);
        p.fillRect(tx - 1, busY - 1, 3, 3, kWireColour);
    }
    // The LSB enables the right display directly and the left one through an inverter.
    for (size_t i = 1; i < kEnableRoute.size(); ++i)
        p.drawLine(kEnableRoute[i - 1].x, kEnableRoute[i - 1].y, kEnableRoute[i].x, kEnableRoute[i].y);
    for (const int x : kEnableDropX) p.drawLine(x, kEnableY, x, kEnableDropBottom);
    p.fillRect(kEnableJunction.x, kEnableJunction.y, 3, 3, kWireColour);
    PaintInverter(p, kInverterTipX, kEnableY);
    p.setFont(SansFont(8));
    p.setPen(QColor(255, 255, 255));
    for (const Box& b : kEnableLabels) p.drawText(ToQRect(b), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EN"));

    // The two display bodies with the outlines of their unlit segments.
    p.setPen(QPen(ToQColor(kBodyEdge), 1));
    p.setBrush(Qt::black);
    for (const Box& b : kBodies) p.drawRoundedRect(ToQRect(b), 3, 3);
    PaintSegments(p, 0, 0, QColor(), ToQColor(kUnlitOutline));
    PaintSegments(p, 0, 1, QColor(), ToQColor(kUnlitOutline));

    PaintTerminalStrip(p, kTerminals);
    p.restore();
}

void SevenSegmentWindow::paintDisplay(QPainter& p, uint8_t pattern, int display) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintSegments(p, pattern, display, ToQColor(kLit), QColor(0, 0, 0));
    p.restore();
}

void SevenSegmentWindow::paintButtonPicture(QPainter& p) {
    // A red digit 2 on black.
    p.fillRect(0, 0, 16, 16, Qt::black);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawLine(5, 2, 11, 2);
    p.drawLine(11, 2, 11, 7);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 8, 5, 13);
    p.drawLine(5, 14, 11, 14);
}

void SevenSegmentWindow::modelChanged() {
    readout->setText(QString::fromStdString(model_.readout()));
    drawOnPicture([this](QPainter& p) {
        paintDisplay(p, model_.rightPattern, 1);
        paintDisplay(p, model_.leftPattern, 0);
    });
}

void SevenSegmentWindow::modelRestored() {
    readout->setText(QString::fromStdString(model_.readout()));
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
