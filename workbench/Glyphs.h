#pragma once
// The small pictures of the main window's picture buttons, drawn in code.

#include <QPixmap>

namespace ferrule {

enum class Glyph { FileOpen, FileSave, FileNew, Vdu, TrafficLights, SevenSegment, Heater, Maze, Stepper };

[[nodiscard]] QPixmap GlyphPicture(Glyph glyph); // 16 by 16 pixels

} // namespace ferrule
