#pragma once
// The traffic lights window on port 1: two signal housings whose six lamps follow the last byte
// written with OUT 01, and the byte's eight bits below them.

#include "devices/common/ModelWindow.h"
#include "devices/traffic_lights/TrafficLightsModel.h"

class QLabel;
class QPainter;

namespace ferrule {

class TrafficLightsWindow : public ModelWindow<TrafficLightsWindow, const TrafficLightsModel> {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Traffic Lights on Port One";
    static constexpr int kHelpTopic = 3;

    explicit TrafficLightsWindow(const TrafficLightsModel& model, QWidget* parent = nullptr);

    // The whole picture from the model: the scene, then the six lamps once a byte is written.
    static void paint(QPainter& p, const TrafficLightsModel& model);
    static void paintScene(QPainter& p); // sky, ground, housings, wires, terminals (all housings dark)
    static void paintLamps(QPainter& p, const TrafficLightsModel& model);
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    // OUT 01: the readout and all six lamps from the model.
    void modelChanged() override;
    void modelRestored() override;

    QLabel* readout; // the bits of the last byte
};

} // namespace ferrule
