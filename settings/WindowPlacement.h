#pragma once
// Where a window opens on the screens: a saved place that lies wholly off every screen is brought
// back onto one, a window that opens beside another goes right of it, or left when there is no
// room, and a window that grows with the zoom stays on its screen. Plain C++ in screen pixels; every place is a window's frame (its outer place and size), and
// a screen is the part of it windows may use.

#include <vector>

#include "settings/Settings.h"

namespace ferrule {

// A place at least partly on one of the screens stays as it is. One wholly off them (a settings file
// from a larger monitor, a hand edit) moves onto the screen nearest its centre by the least distance,
// keeping its size; a window larger than that screen keeps its top left corner on it. Without any
// screen the place stays.
[[nodiscard]] WindowPlace OntoScreens(const WindowPlace& frame, const std::vector<WindowPlace>& screens);

// A window of the given outer size opening beside owner, top edges level: right of owner when it fits
// on the screen there, else left of it when it fits there, else on the side with more room, narrowed
// to that room unless the room is narrower than the minimum. It is no taller than the screen (nor
// shorter than the minimum) and is kept on the screen, its top left corner first.
[[nodiscard]] WindowPlace BesideOwner(const WindowPlace& owner, OuterSize size, OuterSize minimum,
                                      const WindowPlace& screen);

} // namespace ferrule
