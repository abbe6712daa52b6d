#pragma once
// The maze's picture as data, 200 x 271 pixels: the field's edges, the inner walls, the legend
// under the field and the head's circle. The Qt window and the web page both draw from it.

#include <array>

namespace ferrule::maze {

struct Point {
    int x, y;
};

// A wall drawn with a 4-pixel pen: two points are a line, three a corner.
struct Wall {
    int points;
    std::array<Point, 3> at;
};

inline constexpr int kWidth = 200, kHeight = 271;
inline constexpr int kWallPen = 4;
// The field's frame (a rectangle 199 x 270 from the corner) and the two edges of the field.
inline constexpr std::array<Wall, 2> kEdges{{{2, {{{0, 196}, {200, 196}}}}, {2, {{{196, 0}, {196, 196}}}}}};
// The inner walls, drawn in olive.
inline constexpr std::array<Wall, 4> kWalls{{
    {2, {{{40, 4}, {40, 159}}}},
    {2, {{{80, 196}, {80, 120}}}},
    {3, {{{40, 80}, {120, 80}, {120, 160}}}},
    {3, {{{80, 40}, {160, 40}, {160, 196}}}},
}};
// The legend: four lines of bold Courier at x 5, the third one replaced by the readout.
inline constexpr int kLegendX = 5;
inline constexpr std::array<const char*, 4> kLegend{"Port 04         FF to Reset", "Up Down Left Right Distance",
                                                    " 0    0    0    0   0 0 0 0", "80   40   20   10   8 4 2 1"};
inline constexpr std::array<int, 4> kLegendY{205, 221, 237, 253};
inline constexpr int kReadoutLine = 2;
// The head: a circle in the box (x-5, y-5) .. (x+5, y+5), right and bottom exclusive.
inline constexpr int kHeadRadius = 5;

} // namespace ferrule::maze
