#pragma once
// The stepper motor window on port 5: a ring of 36 coils in four phases, a nine-spoked rotor and
// the eight bits of the last byte written with OUT 05.

#include <QPointF>

#include "devices/common/ModelWindow.h"
#include "devices/stepper/StepperModel.h"

class QPainter;

namespace ferrule {

class StepperWindow : public ModelWindow<StepperWindow, const StepperModel> {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Stepper Motor - Port 5";
    static constexpr int kHelpTopic = 7;
    static constexpr int centreX = 100, centreY = 100, statorRadius = 66;

    explicit StepperWindow(const StepperModel& model, QWidget* parent = nullptr);

    // The point at an angle (degrees from straight down, increasing towards the right) and radius.
    [[nodiscard]] static QPointF PointAt(double degrees, double radius);
    // x of bit k (0..7) in the row of bits.
    [[nodiscard]] static int BitX(int k);

    // The whole picture stepImage from the model: the motor at rest, then the state of the last
    // OUT 05 (coils, rotor, bits) once a byte was written.
    static void paint(QPainter& p, const StepperModel& model);
    static void paintAtRest(QPainter& p);
    static void paintCoils(QPainter& p, uint8_t b);
    static void paintRotor(QPainter& p, int pattern, const QColor& colour);
    static void paintBits(QPainter& p, uint8_t b);
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    // OUT 05: coils, old rotor erased, new rotor drawn, the row of bits, into the picture. Each
    // step erases only the rotor it replaces, so every step is drawn, however late the repaint.
    void modelChanged() override;
    void modelRestored() override;
};

} // namespace ferrule
