#pragma once
// The colour themes: "Classic" (the platform's own palette and the program's colours as they always
// were), "Dark" and "High contrast". A theme gives the application's palette and the colours the
// program chooses itself: the source's syntax colours, the gutter's line numbers, the highlighted
// register lines and the status line's pairs. Every text colour of Dark and of Classic's syntax
// colours has a contrast of at least 4.5:1 against its background, every one of High contrast 7:1.
// The device pictures keep their own drawing.

#include <QColor>
#include <QPalette>
#include <string>
#include <utility>

#include "assembler/Assembler.h"
#include "runner/RunnerStatus.h"

namespace ferrule {

enum class Theme { Classic, Dark, HighContrast };
inline constexpr Theme kThemes[] = {Theme::Classic, Theme::Dark, Theme::HighContrast};

// Its name in the settings file ("Classic", "Dark", "HighContrast") and back; an unknown name is Classic.
[[nodiscard]] const char* ThemeKey(Theme theme);
[[nodiscard]] Theme ThemeFromKey(const std::string& key);
// Its menu item and configuration tab caption: "&Classic", "&Dark", "&High Contrast".
[[nodiscard]] const char* ThemeCaption(Theme theme);

// The theme in use (Classic until SetTheme says otherwise).
[[nodiscard]] Theme CurrentTheme();
// Makes the theme current: the application's palette becomes the theme's (Classic: the palette the
// application had before the first other theme). Widgets with colours of their own are the
// caller's to redo.
void SetTheme(Theme theme);

// The application palette of a theme; Classic's is the one the platform gave.
[[nodiscard]] QPalette ThemePalette(Theme theme);
// A piece of source text in the current theme (Separator and Other: the editor's own text colour).
[[nodiscard]] QColor SyntaxColour(Theme theme, PieceKind kind);
[[nodiscard]] QColor GutterTextColour(Theme theme);
// A register line written by the step: background and text.
[[nodiscard]] std::pair<QColor, QColor> RegisterHighlight(Theme theme);
// The status line's background and text for a kind of status.
[[nodiscard]] std::pair<QColor, QColor> StatusColours(Theme theme, StatusKind kind);

// The lab results' verdicts: the colour of PASS and of FAIL on the table's background.
[[nodiscard]] std::pair<QColor, QColor> VerdictColours(Theme theme);

// The WCAG contrast ratio of two colours, 1 to 21.
[[nodiscard]] double ContrastRatio(const QColor& a, const QColor& b);

} // namespace ferrule
