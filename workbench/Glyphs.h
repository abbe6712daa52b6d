#pragma once
// The small pictures of the main window's picture buttons, drawn in code. The device buttons'
// pictures come with the device windows' table.

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace ferrule {

enum class Glyph { FileOpen, FileSave, FileNew };
using PaintPicture = void (*)(QPainter& p);

// A picture 16 by 16 pixels (times the zoom), transparent around it, drawn at a device pixel ratio
// (two device pixels a pixel on a HiDPI screen) through a painter scaled by the zoom, so that it is
// as sharp at every zoom.
[[nodiscard]] QPixmap ButtonPicture(PaintPicture paint, qreal devicePixelRatio = 1, int zoomPercent = 100);
// A button's picture drawn at 1 and 2 device pixels a pixel, and at the ratio of every screen, so
// that the button shows it sharp on each.
[[nodiscard]] QIcon ButtonIcon(PaintPicture paint, int zoomPercent = 100);
[[nodiscard]] QIcon FileGlyph(Glyph glyph, int zoomPercent = 100);
// The side of a button's picture at a zoom: 16 pixels at 100%.
[[nodiscard]] int ButtonPictureSide(int zoomPercent);

} // namespace ferrule
