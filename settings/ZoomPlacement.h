#pragma once
// Where windows go when the zoom changes, and how far the zoom may go: plain C++ in screen pixels,
// every place a window's frame (its outer place and size), a screen the part windows may use.
//   - the zoom stops at the largest step at which the main window fits its screen;
//   - a zoom step scales the other windows' places about the main window's top left corner, so
//     that the gaps between the windows grow with them and no window comes to cover another;
//   - a window is never larger than its screen, and one that would run past its screen is moved in;
//   - at start-up the places read from the settings file are fitted the same way.

#include <vector>

#include "settings/Settings.h"

namespace ferrule {

// An outer size at 100% zoomed to a percent, as a window's frame grows (rounded to the nearest pixel).
[[nodiscard]] OuterSize ZoomedOuter(OuterSize at100, int percent);
// The largest zoom step (100..300) at which a window of that outer size at 100% fits the screen;
// 100 when it does not fit even there.
[[nodiscard]] int LargestFittingZoom(OuterSize at100, const WindowPlace& screen);
// The frame's top left corner moved as if it were a point of the picture scaled by toPercent /
// fromPercent about (anchorLeft, anchorTop); its size stays (each window sizes itself).
[[nodiscard]] WindowPlace ScaledAbout(const WindowPlace& frame, int anchorLeft, int anchorTop, int fromPercent,
                                      int toPercent);
// The frame no larger than the screen, moved in by the least distance so that it lies wholly on it.
[[nodiscard]] WindowPlace InsideScreen(const WindowPlace& frame, const WindowPlace& screen);
// The screen a frame lies most on; one wholly off every screen belongs to the screen OntoScreens
// brings it to. Without any screen, an empty place.
[[nodiscard]] WindowPlace ScreenOf(const WindowPlace& frame, const std::vector<WindowPlace>& screens);
// A place read from the settings file, whose places were saved at savedPercent, shown at percent (the
// zoom can stop lower on a smaller screen): scaled about the main window's saved corner (anchorLeft,
// anchorTop) by percent / savedPercent, so that the gaps between the windows shrink with them, then
// inside the screen it lies most on.
[[nodiscard]] WindowPlace FittedAtStart(const WindowPlace& saved, int anchorLeft, int anchorTop, int savedPercent,
                                        int percent, const std::vector<WindowPlace>& screens);

} // namespace ferrule
