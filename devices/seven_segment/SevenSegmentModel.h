#pragma once
// Two seven-segment displays on output port 2; bit 0 selects the display.

#include <cstdint>
#include <string>
#include <vector>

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

} // namespace ferrule
