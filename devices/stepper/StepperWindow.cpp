/*
 * Draws the motor, its coils, rotor and bit row into a picture that is updated step by step. After
 * a write modelChanged recolours the coils, erases the previous rotor in the stator's colour and
 * draws the new one, without clearing the background. This relies on the picture still holding the
 * rotor that previousState names. When the model jumps to another state, modelRestored paints
 * everything from the motor at rest.
 */
#include "devices/stepper/StepperWindow.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace ferrule {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kYellow(255, 255, 0);
constexpr int kBitsY = 194; // 100 + 72 + 22

QPoint Rounded(QPointF pt) { return {static_cast<int>(std::lround(pt.x())), static_cast<int>(std::lround(pt.y()))}; }

void PaintDisc(QPainter& p, QPointF centre, int radius, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    const QPoint c = Rounded(centre);
    p.drawEllipse(QRect(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius));
}

} // namespace

QPointF StepperWindow::PointAt(double degrees, double radius) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centreX + radius * std::sin(a), centreY + radius * std::cos(a)};
}

// Bits 0 to 3 sit below the points at radius 72 where their wires start, moved 4 pixels left to
// centre the digit: bit 0 at 96, bit 3 at 100 - 36 - 4 = 60. The rest follow in steps of 10, down
// to 20 for bit 7.
int StepperWindow::BitX(int k) {
    if (k <= 3)
        return static_cast<int>(std::lround(centreX + 72.0 * std::sin(-k * 10.0 * std::numbers::pi / 180.0) - 4));
    return BitX(3) - 10 * (k - 3);
}

StepperWindow::StepperWindow(const StepperModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(200, 218), Qt::black, QSize(200, 218)) {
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
    for (int k = 0; k < 4; ++k) {
        // The coils have radius 6 and are centred on the stator's edge, so a wire starts at the
        // outer rim of its coil.
        const QPoint top = Rounded(PointAt(-10.0 * k, statorRadius + 6));
        p.drawLine(top.x(), top.y(), top.x(), 192);
    }
    p.restore();
}

void StepperWindow::paintCoils(QPainter& p, uint8_t b) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Coil i sits at i times 10 degrees. The high four bits of the byte have no effect, since the
    // phase masks cover just the low four.
    for (int i = 0; i < 36; ++i) {
        const bool on = (b & StepperModel::PhaseMaskOfCoil(i)) != 0;
        PaintDisc(p, PointAt(i * 10.0, statorRadius), 6, on ? kRed : kLime);
    }
    p.restore();
}

// Erasing is the same drawing in teal, so it must use the same pen and rounding as the silver one.
// Spokes end at radius 54 and their round caps reach about 59, just inside the coils, which begin
// at 60; longer spokes would damage the coils when erased.
void StepperWindow::paintRotor(QPainter& p, int pattern, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 10, Qt::SolidLine, Qt::RoundCap));
    const double offset = StepperModel::OffsetTurns(pattern);
    for (int s = 0; s < 9; ++s) {
        const QPoint end = Rounded(PointAt((offset + s / 9.0) * 360.0, statorRadius - 12));
        p.drawLine(QPoint(centreX, centreY), end);
    }
    p.restore();
}

void StepperWindow::paintBits(QPainter& p, uint8_t b) {
    p.save();
    p.setFont(PictureDefaultFont());
    TextOut(p, BitX(0) + 10, kBitsY, QStringLiteral("LSB"), Qt::black, kLime);
    for (int k = 0; k < 8; ++k) {
        if ((b >> k) & 1)
            TextOut(p, BitX(k), kBitsY, QStringLiteral("1"), kYellow, kRed);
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
    // The old rotor goes before the new one is drawn, because all spokes meet at the centre and
    // erasing later would cut into the new rotor.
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

// This has to run once for each write. After a skipped one, previousState would no longer be the
// rotor in the picture, and a silver rotor would be left behind.
void StepperWindow::modelChanged() {
    drawOnPicture([this](QPainter& p) {
        paintCoils(p, model_.lastByte());
        paintRotor(p, model_.previousState(), kTeal);
        paintRotor(p, model_.rotorState, kSilver);
        paintBits(p, model_.lastByte());
    });
}

// After a jump back the picture holds a rotor that neither previousState nor rotorState need name,
// so erasing a single rotor is not enough.
void StepperWindow::modelRestored() {
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
