/*
 * Turns the last byte written into six lamp states and an eight-digit binary text. Writing and
 * undoing both replace the flag, byte and text together, and the lamp queries test the byte
 * against the mask table.
 */
#include "devices/traffic_lights/TrafficLightsModel.h"

#include "machine/RegisterText.h"

namespace ferrule {

const std::array<LampBox, 6>& TrafficLightsModel::Lamps() {
    static const std::array<LampBox, 6> lamps{{
        {0x80, colours::Red, 41, 24, 61, 44},
        {0x40, colours::Yellow, 41, 45, 61, 65},
        {0x20, colours::Lime, 41, 66, 61, 86},
        {0x10, colours::Red, 132, 24, 152, 44},
        {0x08, colours::Yellow, 132, 45, 152, 65},
        {0x04, colours::Lime, 132, 66, 152, 86},
    }};
    return lamps;
}

void TrafficLightsModel::write(uint8_t b, Undo* undo) {
    // The old state must be saved before the lines below overwrite it.
    if (undo) *undo = {written_, lastByte_};
    written_ = true;
    lastByte_ = b;
    readout_ = BinaryDigits(b);
}

void TrafficLightsModel::undo(const Undo& undo) {
    written_ = undo.written;
    lastByte_ = undo.lastByte;
    readout_ = BinaryDigits(undo.lastByte); // "00000000" before the first byte too
}

bool TrafficLightsModel::lampLit(int lampIndex) const {
    // Unlit until a byte is written. Byte 0x84 lights index 0 (mask 0x80) and index 5 (mask 0x04).
    return written_ && (lastByte_ & Lamps()[static_cast<size_t>(lampIndex)].mask) != 0;
}

Rgb TrafficLightsModel::lampColour(int lampIndex) const {
    return lampLit(lampIndex) ? Lamps()[static_cast<size_t>(lampIndex)].litColour : colours::Black;
}

} // namespace ferrule
