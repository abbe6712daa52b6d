#pragma once
// The small pictures of the main window's picture buttons, drawn in code. The device buttons'
// pictures come with the device windows' table.

#include <QPixmap>

class QPainter;

namespace ferrule {

enum class Glyph { FileOpen, FileSave, FileNew };

[[nodiscard]] QPixmap FileGlyph(Glyph glyph);                    // 16 by 16 pixels
[[nodiscard]] QPixmap ButtonPicture(void (*paint)(QPainter& p)); // 16 by 16 pixels, transparent around it

} // namespace ferrule
