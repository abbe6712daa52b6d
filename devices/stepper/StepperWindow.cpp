#include "devices/stepper/StepperWindow.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace ferrule {

namespace {

using namespace stepper;

const QColor kTeal = ToQColor(kStator);
const QColor kLime = ToQColor(kCoilOff);
const QColor kRed = ToQColor(kCoilOn);
const QColor kSilver = ToQColor(kRotor);
const QColor kYellow = ToQColor(kBitOne);

QPoint Rounded(QPointF pt) {
    const Point r = stepper::Rounded({pt.x(), pt.y()});
    return {r.x, r.y};
}

void PaintDisc(QPainter& p, QPointF centre, int radius, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    const QPoint c = Rounded(centre);
    p.drawEllipse(QRect(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius));
}

} // namespace

QPointF StepperWindow::PointAt(double degrees, double radius) {
    const PointF p = stepper::PointAt(degrees, radius);
    return {p.x, p.y};
}

int StepperWindow::BitX(int k) { return stepper::BitX(k); }

StepperWindow::StepperWindow(const StepperModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(kWidth, kHeight), Qt::black, QSize(kWidth, kHeight)) {
    setObjectName(QStringLiteral("formStep"));
    renderPicture();
}

void StepperWindow::paintAtRest(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, p.device()->width(), p.device()->height(), Qt::black);
    PaintDisc(p, QPointF(centreX, centreY), statorRadius, kTeal);
    paintCoils(p, 0);
    paintRotor(p, 1, kSilver);
    // Wires from the four phase coils nearest the bottom down to their bits.
    p.setPen(QPen(Qt::white, 1));
    for (int k = 0; k < kWires; ++k) {
        const QPoint top = Rounded(PointAt(-kCoilStepDegrees * k, statorRadius + kWireOutset));
        p.drawLine(top.x(), top.y(), top.x(), kWireBottom);
    }
    p.restore();
}

void StepperWindow::paintCoils(QPainter& p, uint8_t b) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kCoils; ++i) {
        const bool on = (b & StepperModel::PhaseMaskOfCoil(i)) != 0;
        PaintDisc(p, PointAt(i * kCoilStepDegrees, statorRadius), kCoilRadius, on ? kRed : kLime);
    }
    p.restore();
}

void StepperWindow::paintRotor(QPainter& p, int pattern, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, kSpokePen, Qt::SolidLine, Qt::RoundCap));
    const double offset = StepperModel::OffsetTurns(pattern);
    for (int s = 0; s < kSpokes; ++s) {
        const Point end = SpokeEnd(offset, s);
        p.drawLine(QPoint(centreX, centreY), QPoint(end.x, end.y));
    }
    p.restore();
}

void StepperWindow::paintBits(QPainter& p, uint8_t b) {
    p.save();
    p.setFont(PictureDefaultFont());
    TextOut(p, BitX(0) + 10, kBitsY, QStringLiteral("LSB"), Qt::black, kLime);
    for (int k = 0; k < 8; ++k) {
        if ((b >> k) & 1)
            TextOut(p, BitX(k), kBitsY, QStringLiteral("1"), kYellow, ToQColor(kBitOneBack));
        else
            TextOut(p, BitX(k), kBitsY, QStringLiteral("0"), Qt::black, kLime);
    }
    p.restore();
}

void StepperWindow::paint(QPainter& p, const StepperModel& model) {
    paintAtRest(p);
    if (!model.written()) return;
    paintCoils(p, model.lastByte());
    // Each step erases only the rotor it replaces; from scratch the rotor at rest goes as well.
    paintRotor(p, 1, kTeal);
    paintRotor(p, model.previousState(), kTeal);
    paintRotor(p, model.rotorState, kSilver);
    paintBits(p, model.lastByte());
}

void StepperWindow::paintButtonPicture(QPainter& p) {
    // A grey motor with its red hub and a black spoke.
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawEllipse(1, 1, 13, 13);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(5, 5, 5, 5);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(7, 7, 12, 3);
}

void StepperWindow::modelChanged() {
    drawOnPicture([this](QPainter& p) {
        paintCoils(p, model_.lastByte());
        paintRotor(p, model_.previousState(), kTeal);
        paintRotor(p, model_.rotorState, kSilver);
        paintBits(p, model_.lastByte());
    });
}

void StepperWindow::modelRestored() {
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
