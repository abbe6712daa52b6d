/*
 * Both numbers are rounded for the text alone: 21.5 reads as 22 degrees though thermostatOn is
 * still false.
 */
#include "devices/heater/HeaterDescription.h"

#include <cmath>

namespace ferrule {

std::string describe(const HeaterModel& model) {
    return std::string(model.heaterOn ? "Heater on" : "Heater off") + ". Temperature " +
           std::to_string(std::lround(model.temperature)) + " degrees, thermostat " +
           std::to_string(std::lround(HeaterModel::kSetPoint)) + " degrees.";
}

} // namespace ferrule
