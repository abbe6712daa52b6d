#include "devices/traffic_lights/TrafficLightsDescription.h"

namespace ferrule {

namespace {

// The lamps of one set (three from the first index), named from the top.
std::string LitLamps(const TrafficLightsModel& model, int first) {
    static constexpr const char* kNames[3] = {"red", "yellow", "green"};
    std::string text;
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        if (!model.lampLit(first + i)) continue;
        if (lit > 0) text += " and ";
        text += kNames[i];
        ++lit;
    }
    return lit == 0 ? std::string("off") : text;
}

} // namespace

std::string describe(const TrafficLightsModel& model) {
    return "Left lights: " + LitLamps(model, 0) + ". Right lights: " + LitLamps(model, 3) + ".";
}

} // namespace ferrule
