#pragma once
// The heater and thermostat window on port 3: a room with a heater, a thermometer and a thermostat.
// The window owns the temperature timer: every second the model takes one step and the
// thermometer is redrawn, whether the window is shown or not.

#include "devices/common/ModelWindow.h"
#include "devices/heater/HeaterModel.h"

class QLabel;
class QPainter;
class QTimer;

namespace ferrule {

class HeaterWindow : public ModelWindow<HeaterWindow, HeaterModel> {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Heater and Thermostat";
    static constexpr int kHelpTopic = 5;

    explicit HeaterWindow(HeaterModel& model, QWidget* parent = nullptr);

    // The whole picture Image1 from the model: the room, then the thermometer once it was drawn.
    static void paint(QPainter& p, const HeaterModel& model);
    static void paintRoom(QPainter& p); // title, heater box, terminals, tube, scale, thermostat, wires
    static void paintThermometer(QPainter& p, const HeaterModel& model); // column, mercury, text
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    void modelChanged() override; // OUT 03: the two labels from the model
    void modelRestored() override;
    void tick();            // one tick of the timer: the model's step, then the thermometer
    void clickAt(int y);    // a press on the picture at height y sets the temperature
    void drawThermometer(); // the picture and the readout from the model, then a repaint
    // The window's background, and the lamp's "  OFF" in the button colours of the application
    // palette instead of black on the button face.
    void setSurround(Surround surround) override;

    QLabel* readout;    // the bits written, with the thermostat's in bit 0
    QLabel* heaterLamp; // "  ON" on red or "  OFF", empty before the first OUT 03
    QTimer* timer;      // 1000 ms

protected:
    void showLamp(); // the lamp's colours for its text: yellow on red when on, else the button's
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Up and Down: the temperature a degree up or down
};

} // namespace ferrule
