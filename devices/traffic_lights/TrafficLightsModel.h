#pragma once
// Traffic lights on output port 1: bits 7..2 drive six lamps.

#include <array>
#include <cstdint>
#include <string>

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

} // namespace ferrule
