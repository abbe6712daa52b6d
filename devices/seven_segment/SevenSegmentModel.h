#pragma once
// Two seven-segment displays on output port 2; bit 0 selects the display.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/common/DeviceTraits.h"

namespace ferrule {

struct PixelLine {
    int x1, y1, x2, y2; // inclusive end points of a 1-pixel line
};

class SevenSegmentModel {
public:
    // The 1-pixel lines of a segment (mask 0x80 .. 0x02) of display 0 (left) or 1 (right).
    static std::vector<PixelLine> SegmentLines(uint8_t segmentMask, int display);

    // What undoing an OUT 02 needs: both patterns and the readout as they were.
    struct Undo {
        uint8_t leftPattern = 0;
        uint8_t rightPattern = 0;
        bool drawn = false;
        std::string readout;
    };

    // OUT 02: readout, then the addressed display's pattern. With undo, the state before it is kept there.
    void write(uint8_t b, Undo* undo = nullptr);
    void undo(const Undo& undo);

    uint8_t leftPattern = 0;
    uint8_t rightPattern = 0;
    [[nodiscard]] bool drawn() const { return drawn_; } // true after the first OUT 02
    [[nodiscard]] const std::string& readout() const { return readout_; }

private:
    bool drawn_ = false;
    std::string readout_ = "00000000";
};

// What the rest of the program knows of the seven-segment displays (devices/common/DeviceTraits.h).
struct SevenSegmentDevice {
    using Model = SevenSegmentModel;
    static constexpr int kPort = 0x02;
    static constexpr const char* kSettingsSection = "SevSeg";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) {
        m.write(byte, undo);
        return {};
    }
    static void describe(const Model& m, std::string& out) {
        out = "SEVSEG " + DeviceHex2(m.leftPattern) + " " + DeviceHex2(m.rightPattern);
    }
    // The left and the right pattern.
    static constexpr LabKey kLabKey{"sevseg", LabValueKind::TwoBytes, 2};
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.leftPattern == v.numbers[0] && m.rightPattern == v.numbers[1]) return {};
        const std::string expected = ", expected " + DeviceHex2(v.numbers[0]) + " " + DeviceHex2(v.numbers[1]);
        if (!written) return "sevseg was never written" + expected;
        return "sevseg shows " + DeviceHex2(m.leftPattern) + " " + DeviceHex2(m.rightPattern) + expected;
    }
};

} // namespace ferrule
