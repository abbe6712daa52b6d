#pragma once
// The seven-segment displays' picture as data, 199 x 205 pixels (each segment's lines are the
// model's SegmentLines): the board, the two display bodies, the bus from each segment bit to both
// displays, the LSB's enable lines with the inverter, the terminals and the readout. The Qt window
// and the web page both draw from it.

#include <array>

#include "devices/common/Rgb.h"

namespace ferrule::seven_segment {

struct Box {
    int left, top, width, height;
};

inline constexpr int kWidth = 199, kHeight = 205;
inline constexpr Rgb kBoard{0, 128, 0}, kWire{230, 230, 200}, kInverterFill{0, 100, 0};
inline constexpr Rgb kBodyEdge{60, 60, 60}, kLit{255, 255, 0}, kUnlitOutline{48, 48, 40};
inline constexpr Box kTitle{0, 2, 200, 16}; // "PORT 2"
inline constexpr std::array<Box, 2> kBodies{{{29, 40, 53, 81}, {113, 40, 53, 81}}};
inline constexpr int kTerminalY = 176;
inline constexpr int kMsbTerminalX = 66; // bit k's terminal is 8 * (7 - k) further right
inline constexpr Box kMsbLabel{26, kTerminalY - 7, 32, 14}, kLsbLabel{130, kTerminalY - 7, 32, 14};
[[nodiscard]] constexpr int TerminalX(int bit) { return kMsbTerminalX + 8 * (7 - bit); }

// Segment bit b (7..1, k = 7 - b): from its terminal up to its bus line at BusY(k), which feeds the
// same segment of both displays through a drop into the bottom of each body at kDropTop.
[[nodiscard]] constexpr int BusY(int k) { return 128 + 3 * k; }
[[nodiscard]] constexpr int LeftDropX(int k) { return 37 + 6 * k; }
[[nodiscard]] constexpr int RightDropX(int k) { return 121 + 6 * k; }
inline constexpr int kDropTop = 122;

// The LSB enables the right display directly and the left one through an inverter: from its
// terminal down, round the right edge and along the top.
struct Point {
    int x, y;
};
inline constexpr int kEnableY = 30;
inline constexpr std::array<Point, 5> kEnableRoute{
    {{TerminalX(0), kTerminalY}, {TerminalX(0), 164}, {184, 164}, {184, kEnableY}, {56, kEnableY}}};
inline constexpr std::array<int, 2> kEnableDropX{140, 56}; // down to each body's top at 39
inline constexpr int kEnableDropBottom = 39;
inline constexpr Point kEnableJunction{139, kEnableY - 1}; // a 3 x 3 dot
inline constexpr int kInverterTipX = 90;
inline constexpr std::array<Box, 2> kEnableLabels{{{143, 30, 20, 10}, {59, 30, 20, 10}}}; // "EN"

inline constexpr Point kReadout{62, 184};

} // namespace ferrule::seven_segment
