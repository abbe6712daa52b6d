/*
 * Works out new window frames for a changed zoom with plain integer arithmetic and no stored
 * state. FittedAtStart shows the order of the steps: ScaledAbout moves the corner first, ScreenOf
 * then picks a screen for the moved frame, and InsideScreen trims and shifts the frame onto it.
 * Scaling multiplies in 64 bits and rounds halves away from zero, so places on either side of an
 * anchor behave alike.
 */
#include "settings/ZoomPlacement.h"

#include <algorithm>

#include "settings/WindowPlacement.h"

namespace ferrule {

namespace {

int Scaled(int x, int percent) {
    const long long v = static_cast<long long>(x) * percent;
    // Division drops the fraction towards zero, so a negative is negated before the half is added:
    // 206 at 125% gives 25750, then 25800 / 100 = 258.
    return static_cast<int>(v >= 0 ? (v + 50) / 100 : -((-v + 50) / 100));
}

// The area two places share, 0 when they do not meet.
long long Shared(const WindowPlace& a, const WindowPlace& b) {
    const long long w = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
    const long long h = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    // Both extents need their own test, since two negative ones would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// A point scaled about an anchor by to / from, rounded to the nearest pixel.
int ScaledFrom(int x, int anchor, int fromPercent, int toPercent) {
    const long long d = static_cast<long long>(x - anchor) * toPercent;
    // From 100 to 125, a point 10 left of the anchor has d = -1250 and lands 13 left of it.
    const long long q = d >= 0 ? (d + fromPercent / 2) / fromPercent : -((-d + fromPercent / 2) / fromPercent);
    return anchor + static_cast<int>(q);
}

} // namespace

OuterSize ZoomedOuter(OuterSize at100, int percent) {
    return {Scaled(at100.width, percent), Scaled(at100.height, percent)};
}

int LargestFittingZoom(OuterSize at100, const WindowPlace& screen) {
    for (int p = kMaxZoomPercent; p > kMinZoomPercent; p -= kZoomStepPercent) {
        const OuterSize s = ZoomedOuter(at100, p);
        if (s.width <= screen.width && s.height <= screen.height) return p;
    }
    return kMinZoomPercent;
}

WindowPlace ScaledAbout(const WindowPlace& frame, int anchorLeft, int anchorTop, int fromPercent, int toPercent) {
    WindowPlace w = frame;
    if (fromPercent <= 0 || fromPercent == toPercent) return w;
    w.left = ScaledFrom(frame.left, anchorLeft, fromPercent, toPercent);
    w.top = ScaledFrom(frame.top, anchorTop, fromPercent, toPercent);
    return w;
}

WindowPlace InsideScreen(const WindowPlace& frame, const WindowPlace& screen) {
    WindowPlace w = frame;
    if (screen.width <= 0 || screen.height <= 0) return w;
    w.width = std::min(w.width, screen.width);
    w.height = std::min(w.height, screen.height);
    // The size is cut first because std::clamp needs an upper bound no lower than the lower one.
    w.left = std::clamp(w.left, screen.left, screen.left + screen.width - w.width);
    w.top = std::clamp(w.top, screen.top, screen.top + screen.height - w.height);
    return w;
}

WindowPlace ScreenOf(const WindowPlace& frame, const std::vector<WindowPlace>& screens) {
    if (screens.empty()) return {};
    // A frame without width or height still stands at its top left corner.
    WindowPlace probe = OntoScreens(frame, screens);
    // Without this, a probe of no area would share 0 with every screen and the first would win.
    probe.width = std::max(probe.width, 1);
    probe.height = std::max(probe.height, 1);
    return *std::max_element(screens.begin(), screens.end(), [&](const WindowPlace& a, const WindowPlace& b) {
        return Shared(probe, a) < Shared(probe, b);
    });
}

WindowPlace FittedAtStart(const WindowPlace& saved, int anchorLeft, int anchorTop, int savedPercent, int percent,
                          const std::vector<WindowPlace>& screens) {
    const WindowPlace scaled = ScaledAbout(saved, anchorLeft, anchorTop, savedPercent, percent);
    if (screens.empty()) return scaled;
    return InsideScreen(scaled, ScreenOf(scaled, screens));
}

} // namespace ferrule
