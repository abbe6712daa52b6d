#pragma once
// The strip of eight terminals that most device windows draw under their picture.

#include <QColor>
#include <QRect>

class QPainter;

namespace ferrule {

// The eight terminals of a port, MSB at the left: small gold boxes 8 pixels apart, with "MSB" and
// "LSB" beside the outer ones.
struct TerminalStrip {
    int msbX;       // centre of the MSB's terminal; bit k's is 8 * (7 - k) further right
    int boxTop;     // top of the terminal boxes (4 by 4 pixels, centred on their x)
    QRect msbLabel; // "MSB", right-aligned in it
    QRect lsbLabel; // "LSB", left-aligned in it
    QColor labelColour;
    [[nodiscard]] int terminalX(int bit) const { return msbX + 8 * (7 - bit); }
};
void PaintTerminalStrip(QPainter& p, const TerminalStrip& strip);

} // namespace ferrule
