#pragma once
// Dialogs offer only what they do: a title bar with the close box, no minimize or maximize. Qt's
// flags say so; on X11 the window manager is told as well, before each showing.

#include <Qt>

class QWidget;

namespace ferrule {

// A dialog's window flags: a title and the close box.
inline constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Sets the flags and, at each showing, tells the window manager of the fixed border with the close box.
void OfferCloseBoxOnly(QWidget* dialog);

} // namespace ferrule
