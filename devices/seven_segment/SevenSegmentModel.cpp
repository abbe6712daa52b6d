/*
 * Keeps the state behind two seven-segment digits and supplies the pixel geometry to draw them. A
 * written byte replaces one of the two patterns, chosen by bit 0, while the readout takes all
 * eight bits. A caller that passes an Undo gets the state from before the write and can hand it
 * back later. SegmentLines uses none of this state; it maps one segment bit to its lines.
 */
#include "devices/seven_segment/SevenSegmentModel.h"

#include "machine/RegisterText.h"

namespace ferrule {

std::vector<PixelLine> SevenSegmentModel::SegmentLines(uint8_t segmentMask, int display) {
    // The right digit is the left one moved by 84 pixels, so the coordinates below are those of
    // display 0.
    const int dx = display == 1 ? 84 : 0;
    std::vector<PixelLine> lines;
    auto row = [&](int y, int x1, int x2) { lines.push_back({x1 + dx, y, x2 + dx, y}); };
    auto col = [&](int x, int y1, int y2) { lines.push_back({x + dx, y1, x + dx, y2}); };
    switch (segmentMask) {
    case 0x80:
        // Each line is one pixel further in and shorter at both ends, which bevels the segment: 40
        // to 72 at y 47 down to 44 to 68 at y 51.
        for (int i = 0; i < 5; ++i) row(47 + i, 40 + i, 72 - i);
        break; // a
    case 0x40:
        for (int i = 0; i < 5; ++i) col(38 + i, 49 + i, 79 - i);
        break; // f
    case 0x20:
        for (int i = 0; i < 5; ++i) col(38 + i, 84 + i, 113 - i);
        break; // e
    case 0x10:
        for (int i = 0; i < 5; ++i) row(114 - i, 40 + i, 72 - i);
        break; // d
    case 0x08:
        for (int i = 0; i < 5; ++i) col(73 - i, 84 + i, 113 - i);
        break; // c
    case 0x04: // g
        row(79, 41, 71);
        row(80, 40, 72);
        row(82, 40, 72);
        row(83, 41, 71);
        break;
    case 0x02:
        for (int i = 0; i < 5; ++i) col(73 - i, 49 + i, 79 - i);
        break; // b
    default: break;
    }
    return lines;
}

void SevenSegmentModel::write(uint8_t b, Undo* undo) {
    // The snapshot has to come before the first assignment, or undo would bring back the new
    // state.
    if (undo) *undo = {leftPattern, rightPattern, drawn_, readout_};
    readout_ = BinaryDigits(b);
    if (b & 0x01)
        rightPattern = b;
    else
        leftPattern = b;
    drawn_ = true;
}

void SevenSegmentModel::undo(const Undo& undo) {
    leftPattern = undo.leftPattern;
    rightPattern = undo.rightPattern;
    drawn_ = undo.drawn;
    readout_ = undo.readout;
}

} // namespace ferrule
