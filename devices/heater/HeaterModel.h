#pragma once
// Heater, thermometer and thermostat on port 3.

#include <cstdint>
#include <string>

#include "devices/common/DeviceTraits.h"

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

// What the rest of the program knows of the heater (devices/common/DeviceTraits.h).
struct HeaterDevice {
    using Model = HeaterModel;
    static constexpr int kPort = 0x03;
    static constexpr const char* kSettingsSection = "Heat";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) {
        m.write(byte, undo);
        return {};
    }
    static int read(const Model& m) { return m.thermostatOn() ? 1 : 0; } // IN 03: the thermostat
    static void describe(const Model& m, std::string& out);
    // The heater's own timer: --heater N and a case's heater = N.
    static constexpr const char* kTickName = "heater";
    static void tick(Model& m) { m.tick(); }
    // Whether the heater is switched on.
    static constexpr LabKey kLabKey{"heater_on", LabValueKind::Flag, 5};
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.heaterOn == v.flag) return {};
        const std::string expected = std::string(", expected ") + (v.flag ? "on" : "off");
        if (!written) return "heater was never written" + expected;
        return std::string("heater is ") + (m.heaterOn ? "on" : "off") + expected;
    }
};

} // namespace ferrule
