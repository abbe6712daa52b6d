#include "devices/Tlight.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace ferrule {

namespace {

constexpr int kPanelTop = 150;  // the dark terminal board along the bottom edge
constexpr int kTerminalY = 163; // centre line of the eight terminals
constexpr int kGroundTop = 122;

// Terminal of bit k (7 = MSB, leftmost): one above each digit of the readout.
int TerminalX(int bit) { return 68 + 8 * (7 - bit); }

// A lamp's ellipse inside its box (right and bottom exclusive, as the box is given).
QRect LampRect(const LampBox& box) { return {box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1}; }

void PaintHousing(QPainter& p, int left, int poleX) {
    // The pole, with its foot on the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 70));
    p.drawRect(poleX, 94, 9, 36);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(poleX - 5, 128, 19, 4);
    // The housing with a visor over each lamp.
    p.setBrush(QColor(15, 15, 15));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRoundedRect(QRect(left, 16, 36, 77), 5, 5);
    p.setPen(QPen(QColor(55, 55, 55), 2));
    for (int top : {24, 45, 66}) p.drawArc(QRect(left + 4, top - 2, 27, 20), 20 * 16, 140 * 16);
}

void PaintWire(QPainter& p, const QColor& colour, int bit, int routeY, int poleWireX) {
    p.setPen(QPen(colour, 1));
    const int tx = TerminalX(bit);
    p.drawLine(tx, kTerminalY, tx, routeY);
    p.drawLine(tx, routeY, poleWireX, routeY);
    p.drawLine(poleWireX, routeY, poleWireX, 93);
}

} // namespace

TformTlight::TformTlight(const TrafficLightsModel& model, QWidget* parent)
    : DeviceWindow(parent, QStringLiteral("Traffic Lights on Port One"), QSize(200, 199), QColor(128, 128, 0),
                   QSize(200, 200), kHelpTopic),
      model_(model) {
    setObjectName(QStringLiteral("formTlight"));
    tlightLabel = AddReadout(QStringLiteral("tlightLabel"), QPoint(64, 176));
    QPainter p(&picture_);
    paint(p, model_);
}

void TformTlight::paint(QPainter& p, const TrafficLightsModel& model) {
    paintScene(p);
    if (model.written()) paintLamps(p, model);
}

void TformTlight::paintScene(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient sky(0, 0, 0, kGroundTop);
    sky.setColorAt(0, QColor(110, 170, 235));
    sky.setColorAt(1, QColor(200, 228, 250));
    p.fillRect(0, 0, 200, kGroundTop, sky);
    p.fillRect(0, kGroundTop, 200, kPanelTop - kGroundTop, QColor(70, 140, 50));
    p.fillRect(0, kGroundTop, 200, 2, QColor(50, 110, 35));
    p.fillRect(0, kPanelTop, 200, 50, QColor(35, 35, 30));
    p.fillRect(0, kPanelTop, 200, 1, QColor(90, 90, 80));

    // Wires first, so that the poles and housings hide their upper ends. Bits 7, 6, 5 go to the
    // left set, bits 4, 3, 2 to the right set; bits 1 and 0 are not connected.
    const QColor red(230, 40, 40), amber(250, 210, 0), green(150, 255, 150);
    PaintWire(p, red, 7, 145, 49);
    PaintWire(p, amber, 6, 141, 51);
    PaintWire(p, green, 5, 137, 53);
    PaintWire(p, red, 4, 137, 140);
    PaintWire(p, amber, 3, 141, 142);
    PaintWire(p, green, 2, 145, 144);
    PaintHousing(p, 33, 46);
    PaintHousing(p, 124, 137);
    for (const LampBox& box : TrafficLightsModel::Lamps()) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(38, 38, 38));
        p.drawEllipse(LampRect(box));
    }

    // Eight terminals above the readout, MSB at the left and LSB at the right.
    for (int bit = 7; bit >= 0; --bit) {
        p.setPen(QPen(QColor(120, 90, 20), 1));
        p.setBrush(QColor(220, 175, 60));
        p.drawRect(TerminalX(bit) - 2, kTerminalY - 2, 4, 4);
    }
    p.setFont(SansFont(9, true));
    p.setPen(QColor(230, 230, 210));
    p.drawText(QRect(30, kTerminalY - 7, 32, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("MSB"));
    p.drawText(QRect(131, kTerminalY - 7, 32, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LSB"));
    p.restore();
}

void TformTlight::paintLamps(QPainter& p, const TrafficLightsModel& model) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(ToQColor(model.lampColour(i)));
        p.drawEllipse(LampRect(TrafficLightsModel::Lamps()[static_cast<size_t>(i)]));
    }
    p.restore();
}

void TformTlight::DrawTrafficLights() {
    tlightLabel->setText(QString::fromStdString(model_.readout()));
    {
        QPainter p(&picture_);
        paintLamps(p, model_);
    }
    update();
}

} // namespace ferrule
