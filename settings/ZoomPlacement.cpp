#include "settings/ZoomPlacement.h"

#include <algorithm>

namespace ferrule {

namespace {

int Scaled(int x, int percent) {
    const long long v = static_cast<long long>(x) * percent;
    return static_cast<int>(v >= 0 ? (v + 50) / 100 : -((-v + 50) / 100));
}

// A point scaled about an anchor by to / from, rounded to the nearest pixel.
int ScaledFrom(int x, int anchor, int fromPercent, int toPercent) {
    const long long d = static_cast<long long>(x - anchor) * toPercent;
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
    w.left = std::clamp(w.left, screen.left, screen.left + screen.width - w.width);
    w.top = std::clamp(w.top, screen.top, screen.top + screen.height - w.height);
    return w;
}

} // namespace ferrule
