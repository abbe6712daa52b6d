#pragma once
// The stepper motor's picture as data, 200 x 218 pixels: the teal stator, its ring of 36 coils (the
// model's PhaseMaskOfCoil says which phase each one is), the nine-spoked rotor turned by the
// model's OffsetTurns, the wires of the four coils nearest the bottom and the row of bits. The Qt
// window and the web page both draw from it.

#include <cmath>
#include <numbers>

#include "devices/common/Rgb.h"

namespace ferrule::stepper {

inline constexpr int kWidth = 200, kHeight = 218;
inline constexpr int kCentreX = 100, kCentreY = 100, kStatorRadius = 66;
inline constexpr int kCoils = 36, kCoilRadius = 6;
inline constexpr double kCoilStepDegrees = 10.0;
inline constexpr int kSpokes = 9, kSpokeInset = 12, kSpokePen = 10; // spokes end kSpokeInset inside the stator
inline constexpr int kWires = 4, kWireOutset = 6, kWireBottom = 192;
inline constexpr int kBitsY = 194; // 100 + 72 + 22
inline constexpr Rgb kStator{0, 128, 128}, kCoilOff{0, 255, 0}, kCoilOn{255, 0, 0}, kRotor{192, 192, 192};
inline constexpr Rgb kBitOne{255, 255, 0}, kBitOneBack{255, 0, 0}, kBitZeroBack{0, 255, 0};

struct PointF {
    double x, y;
};
struct Point {
    int x, y;
};

// The point at an angle (degrees from straight down, increasing towards the right) and radius.
[[nodiscard]] inline PointF PointAt(double degrees, double radius) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {kCentreX + radius * std::sin(a), kCentreY + radius * std::cos(a)};
}
[[nodiscard]] inline Point Rounded(PointF p) {
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}
// x of bit k (0..7) in the row of bits: bits 0..3 under the coils they drive, the rest to the left.
[[nodiscard]] inline int BitX(int k) {
    if (k <= 3)
        return static_cast<int>(std::lround(kCentreX + 72.0 * std::sin(-k * 10.0 * std::numbers::pi / 180.0) - 4));
    return BitX(3) - 10 * (k - 3);
}
// The end of spoke s of the rotor in a state.
[[nodiscard]] inline Point SpokeEnd(double offsetTurns, int s) {
    return Rounded(PointAt((offsetTurns + s / static_cast<double>(kSpokes)) * 360.0, kStatorRadius - kSpokeInset));
}

} // namespace ferrule::stepper
