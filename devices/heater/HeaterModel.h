#pragma once
// Heater, thermometer and thermostat on port 3.

#include <cstdint>
#include <string>

namespace ferrule {

class HeaterModel {
public:
    static constexpr double kSetPoint = 22.0;
    static constexpr double kUpper = 40.0;
    static constexpr double kLower = 0.0;

    double temperature = 0.0;
    bool heaterOn = false;

    [[nodiscard]] bool thermostatOn() const { return temperature >= kSetPoint; }
    // What undoing an OUT 03 needs: the switch and the texts it rewrote. The temperature is not
    // kept: it follows the heater's own timer.
    struct Undo {
        bool heaterOn = false;
        std::string onOffText;
        std::string readout;
    };

    void write(uint8_t b, Undo* undo = nullptr); // OUT 03: bit 7 switches the heater
    void undo(const Undo& undo);
    void tick();              // one 1000 ms step of the temperature model
    void setFromClick(int y); // a click on the picture at height y sets the temperature

    // What the window draws.
    [[nodiscard]] const std::string& readout() const { return readout_; }          // labelIO
    [[nodiscard]] const std::string& onOffText() const { return onOffText_; }      // labelOnOff: "", "  ON", "  OFF"
    [[nodiscard]] const std::string& temperatureText() const { return tempText_; } // "   22.21 C   "
    [[nodiscard]] int mercuryTopY() const;                                         // 150 - round(t*3)
    [[nodiscard]] bool thermometerDrawn() const { return thermometerDrawn_; }

private:
    void updateThermometer(); // clamp, then the column top, the text and the two-bit readout

    std::string readout_ = "00000000";
    std::string onOffText_;
    std::string tempText_;
    bool thermometerDrawn_ = false;
};

} // namespace ferrule
