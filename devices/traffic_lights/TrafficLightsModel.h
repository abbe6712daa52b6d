#pragma once
// Traffic lights on output port 1: bits 7..2 drive six lamps.

#include <array>
#include <cstdint>
#include <string>

#include "devices/common/DeviceTraits.h"
#include "devices/common/Rgb.h"

namespace ferrule {

struct LampBox {
    uint8_t mask;
    Rgb litColour;
    int left, top, right, bottom;
};

class TrafficLightsModel {
public:
    static const std::array<LampBox, 6>& Lamps();

    // What undoing an OUT 01 needs: the state before it (the readout follows from the byte).
    struct Undo {
        bool written = false;
        uint8_t lastByte = 0;
    };

    // OUT 01: remember the byte, rewrite the readout. With undo, the state before it is kept there.
    void write(uint8_t b, Undo* undo = nullptr);
    void undo(const Undo& undo);

    [[nodiscard]] bool written() const { return written_; }
    [[nodiscard]] uint8_t lastByte() const { return lastByte_; }
    [[nodiscard]] const std::string& readout() const { return readout_; }
    [[nodiscard]] bool lampLit(int lampIndex) const;
    [[nodiscard]] Rgb lampColour(int lampIndex) const; // lit colour or black

private:
    bool written_ = false;
    uint8_t lastByte_ = 0;
    std::string readout_ = "00000000";
};

// What the rest of the program knows of the traffic lights (devices/common/DeviceTraits.h).
struct TrafficLightsDevice {
    using Model = TrafficLightsModel;
    static constexpr int kPort = 0x01;
    static constexpr const char* kSettingsSection = "TLight";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) {
        m.write(byte, undo);
        return {};
    }
    static void describe(const Model& m, std::string& out) { out = "LIGHTS " + DeviceHex2(m.lastByte()); }
    // The last byte written; before any, 00 (written() tells the two apart).
    static constexpr LabKey kLabKey{"lights", LabValueKind::Byte, 1};
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.lastByte() == v.numbers[0]) return {};
        const std::string expected = ", expected " + DeviceHex2(v.numbers[0]);
        if (!written) return "lights were never written" + expected;
        return "lights are " + DeviceHex2(m.lastByte()) + expected;
    }
};

} // namespace ferrule
