#pragma once
// The traffic lights' picture as data, 200 x 199 pixels (the lamps' boxes are the model's): the sky,
// the ground and the terminal board, the two housings on their poles, and the wire from each
// terminal up a pole. The Qt window and the web page both draw from it.

#include <array>

#include "devices/common/Rgb.h"

namespace ferrule::traffic_lights {

inline constexpr int kWidth = 200, kHeight = 199;
inline constexpr int kGroundTop = 122;
inline constexpr int kPanelTop = 150;    // the dark terminal board along the bottom edge
inline constexpr int kTerminalY = 163;   // centre line of the eight terminals
inline constexpr int kMsbTerminalX = 68; // bit k's terminal is 8 * (7 - k) further right
inline constexpr Rgb kSkyTop{110, 170, 235}, kSkyBottom{200, 228, 250};
inline constexpr Rgb kGround{70, 140, 50}, kGroundEdge{50, 110, 35};
inline constexpr Rgb kPanel{35, 35, 30}, kPanelEdge{90, 90, 80};
inline constexpr Rgb kPole{70, 70, 70}, kFoot{40, 40, 40}, kHousing{15, 15, 15}, kHousingEdge{90, 90, 90};
inline constexpr Rgb kVisor{55, 55, 55}, kDarkLamp{38, 38, 38};

// A housing of 36 x 77 pixels from (left, 16) on a pole 9 pixels wide from (poleX, 94) to the
// ground, with a visor arc over each lamp (at the tops below).
struct Housing {
    int left, poleX;
};
inline constexpr std::array<Housing, 2> kHousings{{{33, 46}, {124, 137}}};
inline constexpr std::array<int, 3> kVisorTops{24, 45, 66};

// A wire from a bit's terminal up to routeY, across to the pole at poleWireX and up to the housing.
struct Wire {
    int bit;
    int routeY, poleWireX;
    Rgb colour;
};
inline constexpr Rgb kRedWire{230, 40, 40}, kAmberWire{250, 210, 0}, kGreenWire{150, 255, 150};
inline constexpr std::array<Wire, 6> kWires{{
    {7, 145, 49, kRedWire},
    {6, 141, 51, kAmberWire},
    {5, 137, 53, kGreenWire},
    {4, 137, 140, kRedWire},
    {3, 141, 142, kAmberWire},
    {2, 145, 144, kGreenWire},
}};
inline constexpr int kWireTop = 93;

[[nodiscard]] constexpr int TerminalX(int bit) { return kMsbTerminalX + 8 * (7 - bit); }

} // namespace ferrule::traffic_lights
