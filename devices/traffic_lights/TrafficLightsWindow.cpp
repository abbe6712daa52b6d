#include "devices/traffic_lights/TrafficLightsWindow.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "devices/common/TerminalStrip.h"

namespace ferrule {

namespace {

constexpr int kPanelTop = 150;  // the dark terminal board along the bottom edge
constexpr int kTerminalY = 163; // centre line of the eight terminals
constexpr int kGroundTop = 122;

// Eight terminals above the readout, one above each of its digits.
const TerminalStrip kTerminals{68, kTerminalY - 2, QRect(30, kTerminalY - 7, 32, 14),
                               QRect(131, kTerminalY - 7, 32, 14), QColor(230, 230, 210)};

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
    const int tx = kTerminals.terminalX(bit);
    p.drawLine(tx, kTerminalY, tx, routeY);
    p.drawLine(tx, routeY, poleWireX, routeY);
    p.drawLine(poleWireX, routeY, poleWireX, 93);
}

} // namespace

TrafficLightsWindow::TrafficLightsWindow(const TrafficLightsModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(200, 199), QColor(128, 128, 0), QSize(200, 200)) {
    setObjectName(QStringLiteral("formTlight"));
    readout = addReadout(QStringLiteral("tlightLabel"), QPoint(64, 176));
    renderPicture();
}

void TrafficLightsWindow::paint(QPainter& p, const TrafficLightsModel& model) {
    paintScene(p);
    if (model.written()) paintLamps(p, model);
}

void TrafficLightsWindow::paintScene(QPainter& p) {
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
    PaintTerminalStrip(p, kTerminals);
    p.restore();
}

void TrafficLightsWindow::paintLamps(QPainter& p, const TrafficLightsModel& model) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(ToQColor(model.lampColour(i)));
        p.drawEllipse(LampRect(TrafficLightsModel::Lamps()[static_cast<size_t>(i)]));
    }
    p.restore();
}

void TrafficLightsWindow::paintButtonPicture(QPainter& p) {
    // A signal housing with its red, amber and green lamp.
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawRect(4, 0, 7, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(5, 1, 5, 4);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(5, 6, 5, 4);
    p.setBrush(QColor(0, 255, 0));
    p.drawEllipse(5, 11, 5, 4);
}

void TrafficLightsWindow::modelChanged() {
    readout->setText(QString::fromStdString(model_.readout()));
    drawOnPicture([this](QPainter& p) { paintLamps(p, model_); });
}

void TrafficLightsWindow::modelRestored() {
    readout->setText(QString::fromStdString(model_.readout()));
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
