#pragma once
// Colours as RGB triples, for the device models' lamps and the windows that draw them.

#include <cstdint>

namespace ferrule {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

namespace colours {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Olive{128, 128, 0};
inline constexpr Rgb Teal{0, 128, 128};
inline constexpr Rgb Navy{0, 0, 128};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Silver{192, 192, 192};
} // namespace colours

} // namespace ferrule
