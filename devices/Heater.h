#pragma once
// The heater and thermostat window on port 3: a room with a heater, a thermometer and a thermostat.
// The window owns the temperature timer: every second the model takes one step and the
// thermometer is redrawn, whether the window is shown or not.

#include "devices/DeviceWindow.h"
#include "devices/HeaterModel.h"

class QLabel;
class QPainter;
class QTimer;

namespace ferrule {

class TformHeat : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 5;

    explicit TformHeat(HeaterModel& model, QWidget* parent = nullptr);

    // The whole picture Image1 from the model: the room, then the thermometer once it was drawn.
    static void paint(QPainter& p, const HeaterModel& model);
    static void paintRoom(QPainter& p); // title, heater box, terminals, tube, scale, thermostat, wires
    static void paintThermometer(QPainter& p, const HeaterModel& model); // column, mercury, text

    void HeaterOut();      // OUT 03: the two labels from the model
    void Timer1Timer();    // one tick: the model's step, then the thermometer
    void Image1MouseDown(int y);
    void DrawThermometer(); // the picture and the readout from the model

    QLabel* labelIO;
    QLabel* labelOnOff;
    QTimer* Timer1;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    HeaterModel& model_;
};

} // namespace ferrule
