#pragma once
// The traffic lights window on port 1: two signal housings whose six lamps follow the last byte
// written with OUT 01, and the byte's eight bits below them.

#include "devices/DeviceWindow.h"
#include "devices/TrafficLightsModel.h"

class QLabel;
class QPainter;

namespace ferrule {

class TformTlight : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 3;

    explicit TformTlight(const TrafficLightsModel& model, QWidget* parent = nullptr);

    // The whole picture theLights from the model: the scene, then the six lamps once a byte is written.
    static void paint(QPainter& p, const TrafficLightsModel& model);
    static void paintScene(QPainter& p); // sky, ground, housings, wires, terminals (all housings dark)
    static void paintLamps(QPainter& p, const TrafficLightsModel& model);

    // OUT 01: the readout and all six lamps from the model.
    void DrawTrafficLights();

    QLabel* tlightLabel;

private:
    const TrafficLightsModel& model_;
};

} // namespace ferrule
