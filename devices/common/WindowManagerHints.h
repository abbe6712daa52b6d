#pragma once
// What a window of fixed size tells the window manager about its border: that it cannot be
// resized, and which title-bar buttons it has. On X11 Qt's own _MOTIF_WM_HINTS always allow
// resizing, so a fixed window writes its hints itself before each showing.

#include <cstdint>

class QWidget;

namespace ferrule {

// The device windows have the close box only; the keyboard window has no title-bar button at all
// (only a key closes it).
enum class TitleButtons { CloseOnly, None };

// The _MOTIF_WM_HINTS of a fixed window: what the window manager may do with it (move, and close
// when it has the close box) and what its frame shows (border, title, the window menu with a close
// box). No resizing and no resize handles, no minimize or maximize.
struct MotifHints {
    static constexpr uint32_t kFunctions = 1, kDecorations = 2;                                   // flags
    static constexpr uint32_t kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32; // functions
    static constexpr uint32_t kBorder = 2, kResizeHandles = 4, kTitle = 8, kMenu = 16;            // decorations
    uint32_t flags = 0, functions = 0, decorations = 0;
};
[[nodiscard]] MotifHints FixedBorderHints(TitleButtons buttons);

// On X11, writes the fixed border's hints into the window's native window (which must not be mapped
// yet: call it from the showEvent). Openbox never takes a title-bar button away for these hints; it
// takes minimize and maximize away only from toolbar windows, which it otherwise treats as it treats
// utility windows and dialogs (it keeps their close box, which the keyboard window refuses). Under
// Openbox the window therefore says it is a toolbar. On other platforms (offscreen, Wayland) this
// does nothing.
void TellFixedBorder(QWidget* window, TitleButtons buttons);

} // namespace ferrule
