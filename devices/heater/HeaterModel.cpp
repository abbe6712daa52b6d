/*
 * Moves a temperature toward 40 or 0 degrees by the heater's switch and keeps its texts in step. A
 * write changes the switch and can save what it overwrites for undo; ticks and clicks end in
 * updateThermometer, which clamps the temperature before formatting it.
 */
#include "devices/heater/HeaterModel.h"

#include <cmath>
#include <cstdio>

#include "machine/RegisterText.h"

namespace ferrule {

void HeaterModel::write(uint8_t b, Undo* undo) {
    if (undo) *undo = {heaterOn, onOffText_, readout_};
    heaterOn = (b & 0x80) != 0;
    onOffText_ = heaterOn ? "  ON" : "  OFF";
    // Shows the whole byte written, with bit 0 set while the thermostat is on; the next tick
    // reduces it to bits 7 and 0.
    readout_ = BinaryDigits(thermostatOn() ? static_cast<uint8_t>(b | 0x01) : b);
}

void HeaterModel::undo(const Undo& undo) {
    heaterOn = undo.heaterOn;
    onOffText_ = undo.onOffText;
    readout_ = undo.readout;
}

void HeaterModel::tick() {
    // From 20 degrees a step gives 20.5 when on and 19.5 when off.
    if (heaterOn)
        temperature = temperature + (kUpper - temperature) / kUpper;
    else
        temperature = temperature - temperature / kUpper;
    updateThermometer();
}

void HeaterModel::setFromClick(int y) {
    temperature = std::round((148.0 - y) / 2.95);
    updateThermometer();
}

int HeaterModel::mercuryTopY() const { return 150 - static_cast<int>(std::lround(temperature * 3)); }

void HeaterModel::updateThermometer() {
    if (temperature < kLower) temperature = kLower;
    if (temperature > kUpper) temperature = kUpper;
    char buf[32];
    std::snprintf(buf, sizeof buf, "   %.2f C   ", temperature);
    tempText_ = buf;
    uint8_t bits = 0;
    if (heaterOn) bits |= 0x80;
    if (thermostatOn()) bits |= 0x01;
    readout_ = BinaryDigits(bits);
    thermometerDrawn_ = true;
}

void HeaterDevice::describe(const Model& m, std::string& out) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m.temperature);
    out = std::string("HEATER ") + (m.heaterOn ? "ON " : "OFF ") + buf;
}

} // namespace ferrule
