// Placing windows on the screens. Standard C++ only (the settings reader's layer).

#include "settings/WindowPlacement.h"

#include <algorithm>

namespace ferrule {

namespace {

// Right and bottom edges, just past the last pixel.
int Right(const WindowPlace& p) { return p.left + p.width; }
int Bottom(const WindowPlace& p) { return p.top + p.height; }

// A frame without width or height (a hand edit) still stands at its top left corner.
bool Overlaps(const WindowPlace& frame, const WindowPlace& screen) {
    const int right = frame.left + std::max(frame.width, 1), bottom = frame.top + std::max(frame.height, 1);
    return frame.left < Right(screen) && screen.left < right && frame.top < Bottom(screen) && screen.top < bottom;
}

// How far a point lies from a screen along one axis: 0 within [low, high).
long long Gap(long long at, int low, int high) {
    if (at < low) return low - at;
    if (at >= high) return at - (high - 1);
    return 0;
}

long long DistanceSquared(long long x, long long y, const WindowPlace& screen) {
    const long long dx = Gap(x, screen.left, Right(screen)), dy = Gap(y, screen.top, Bottom(screen));
    return dx * dx + dy * dy;
}

// The start nearest to `start` at which [start, start + length) lies within [low, low + room); a
// length longer than the room starts at low.
int ClampInto(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

WindowPlace OntoScreen(WindowPlace frame, const WindowPlace& screen) {
    frame.left = ClampInto(frame.left, std::max(frame.width, 1), screen.left, screen.width);
    frame.top = ClampInto(frame.top, std::max(frame.height, 1), screen.top, screen.height);
    return frame;
}

} // namespace

WindowPlace OntoScreens(const WindowPlace& frame, const std::vector<WindowPlace>& screens) {
    if (screens.empty()) return frame;
    if (std::any_of(screens.begin(), screens.end(), [&](const WindowPlace& s) { return Overlaps(frame, s); }))
        return frame;
    const long long cx = frame.left + frame.width / 2, cy = frame.top + frame.height / 2;
    const auto nearest = std::min_element(screens.begin(), screens.end(), [&](const auto& a, const auto& b) {
        return DistanceSquared(cx, cy, a) < DistanceSquared(cx, cy, b);
    });
    return OntoScreen(frame, *nearest);
}

WindowPlace BesideOwner(const WindowPlace& owner, OuterSize size, OuterSize minimum, const WindowPlace& screen) {
    const int roomRight = Right(screen) - Right(owner), roomLeft = owner.left - screen.left;
    WindowPlace place{owner.top, Right(owner), size.width,
                      std::min(size.height, std::max(screen.height, minimum.height))};
    if (size.width > roomRight) {
        const bool left = size.width <= roomLeft || roomLeft > roomRight;
        const int room = left ? roomLeft : roomRight;
        if (size.width > room && room >= minimum.width) place.width = room;
        place.left = left ? owner.left - place.width : Right(owner);
    }
    return OntoScreen(place, screen);
}

} // namespace ferrule
