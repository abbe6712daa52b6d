#include "devices/traffic_lights/TrafficLightsWindow.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "devices/common/TerminalStrip.h"
#include "devices/traffic_lights/TrafficLightsGeometry.h"

namespace ferrule {

namespace {

using namespace traffic_lights;

// Eight terminals above the readout, one above each of its digits.
const TerminalStrip kTerminals{kMsbTerminalX, kTerminalY - 2, QRect(30, kTerminalY - 7, 32, 14),
                               QRect(131, kTerminalY - 7, 32, 14), QColor(230, 230, 210)};

// A lamp's ellipse inside its box (right and bottom exclusive, as the box is given).
QRect LampRect(const LampBox& box) { return {box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1}; }

void PaintHousing(QPainter& p, const Housing& h) {
    // The pole, with its foot on the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(kPole));
    p.drawRect(h.poleX, 94, 9, 36);
    p.setBrush(ToQColor(kFoot));
    p.drawRect(h.poleX - 5, 128, 19, 4);
    // The housing with a visor over each lamp.
    p.setBrush(ToQColor(kHousing));
    p.setPen(QPen(ToQColor(kHousingEdge), 1));
    p.drawRoundedRect(QRect(h.left, 16, 36, 77), 5, 5);
    p.setPen(QPen(ToQColor(kVisor), 2));
    for (int top : kVisorTops) p.drawArc(QRect(h.left + 4, top - 2, 27, 20), 20 * 16, 140 * 16);
}

void PaintWire(QPainter& p, const Wire& w) {
    p.setPen(QPen(ToQColor(w.colour), 1));
    const int tx = TerminalX(w.bit);
    p.drawLine(tx, kTerminalY, tx, w.routeY);
    p.drawLine(tx, w.routeY, w.poleWireX, w.routeY);
    p.drawLine(w.poleWireX, w.routeY, w.poleWireX, kWireTop);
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
    sky.setColorAt(0, ToQColor(kSkyTop));
    sky.setColorAt(1, ToQColor(kSkyBottom));
    p.fillRect(0, 0, 200, kGroundTop, sky);
    p.fillRect(0, kGroundTop, 200, kPanelTop - kGroundTop, ToQColor(kGround));
    p.fillRect(0, kGroundTop, 200, 2, ToQColor(kGroundEdge));
    p.fillRect(0, kPanelTop, 200, 50, ToQColor(kPanel));
    p.fillRect(0, kPanelTop, 200, 1, ToQColor(kPanelEdge));

    // Wires first, so that the poles and housings hide their upper ends. Bits 7, 6, 5 go to the
    // left set, bits 4, 3, 2 to the right set; bits 1 and 0 are not connected.
    for (const Wire& w : kWires) PaintWire(p, w);
    for (const Housing& h : kHousings) PaintHousing(p, h);
    for (const LampBox& box : TrafficLightsModel::Lamps()) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(ToQColor(kDarkLamp));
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
