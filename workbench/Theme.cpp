/*
 * Holds the theme in use and works out the colours for it. SetTheme replaces the application's
 * palette with one built from a fixed colour table, or puts the platform's own back. The colour
 * functions take the theme as an argument and do not look at the current one, so a caller can ask
 * about a theme that is not applied. Some Classic answers come from the platform's palette, which
 * is why it has to be saved before the first replacement.
 */
#include "workbench/Theme.h"

#include <QApplication>
#include <cmath>
#include <optional>

namespace ferrule {

namespace {

Theme gTheme = Theme::Classic;
// The platform's palette, kept the first time another theme replaces it.
std::optional<QPalette> gClassicPalette;

// Until a theme has replaced it, the application's live palette is still the platform's. After
// that the live one may belong to another theme, so the saved copy answers.
QPalette ClassicPalette() { return gClassicPalette ? *gClassicPalette : QApplication::palette(); }

// The tables below fill these twelve fields by position. Reordering the fields without the tables
// would still compile and would swap colours.
struct Colours {
    QColor window, windowText, base, text, button, buttonText, highlight, highlightedText, toolTipBase, toolTipText,
        link, disabledText;
};

const Colours& DarkColours() {
    static const Colours c{{45, 45, 45}, {230, 230, 230}, {30, 30, 30},    {230, 230, 230},
                           {53, 53, 53}, {230, 230, 230}, {0, 90, 170},    {255, 255, 255},
                           {60, 60, 60}, {230, 230, 230}, {110, 170, 255}, {150, 150, 150}};
    return c;
}

const Colours& HighContrastColours() {
    static const Colours c{{0, 0, 0},     {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0},     {255, 255, 255},
                           {0, 255, 255}, {0, 0, 0},       {0, 0, 0}, {255, 255, 255}, {255, 255, 0}, {170, 170, 170}};
    return c;
}

// The constructor derives a whole palette from the button and window colours, and the loop then
// overrides the roles named here. The disabled group differs from the other two only in its text
// roles, which take the dimmer colour.
QPalette PaletteOf(const Colours& c) {
    QPalette p(c.button, c.window);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, disabled ? c.disabledText : c.windowText);
        p.setColor(group, QPalette::Base, c.base);
        p.setColor(group, QPalette::AlternateBase, c.window);
        p.setColor(group, QPalette::Text, disabled ? c.disabledText : c.text);
        p.setColor(group, QPalette::PlaceholderText, c.disabledText);
        p.setColor(group, QPalette::Button, c.button);
        p.setColor(group, QPalette::ButtonText, disabled ? c.disabledText : c.buttonText);
        p.setColor(group, QPalette::BrightText, c.text);
        p.setColor(group, QPalette::Highlight, c.highlight);
        p.setColor(group, QPalette::HighlightedText, c.highlightedText);
        p.setColor(group, QPalette::ToolTipBase, c.toolTipBase);
        p.setColor(group, QPalette::ToolTipText, c.toolTipText);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link);
        p.setColor(group, QPalette::Light, c.button.lighter(150));
        p.setColor(group, QPalette::Midlight, c.button.lighter(125));
        p.setColor(group, QPalette::Mid, c.button.darker(150));
        p.setColor(group, QPalette::Dark, c.button.darker(200));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
    }
    // lighter() and darker() scale brightness, so a black button yields black for every edge shade
    // and buttons and frames would vanish into the window. Of the two tables only high contrast
    // has a black window, which makes this test pick it out.
    if (c.window == QColor(0, 0, 0)) {
        // Edges a high-contrast eye can see on black.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::Light, QColor(255, 255, 255));
            p.setColor(group, QPalette::Midlight, QColor(200, 200, 200));
            p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
            p.setColor(group, QPalette::Dark, QColor(255, 255, 255));
        }
    }
    return p;
}

// Undoes the sRGB encoding of a channel from 0 to 255, giving 0 to 1. Near black the curve is a
// straight line: 10 (0.039) is divided, while 11 (0.043) already takes the power.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Alpha is not read.
double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

} // namespace

const char* ThemeKey(Theme theme) {
    switch (theme) {
    case Theme::Dark: return "Dark";
    case Theme::HighContrast: return "HighContrast";
    case Theme::Classic: break;
    }
    return "Classic";
}

// Comparing with ThemeKey's own output keeps reading and writing on one spelling. The match is
// exact, so "dark" gives Classic.
Theme ThemeFromKey(const std::string& key) {
    for (Theme t : kThemes)
        if (key == ThemeKey(t)) return t;
    return Theme::Classic;
}

const char* ThemeCaption(Theme theme) {
    switch (theme) {
    case Theme::Dark: return "&Dark";
    case Theme::HighContrast: return "&High Contrast";
    case Theme::Classic: break;
    }
    return "&Classic";
}

Theme CurrentTheme() { return gTheme; }

void SetTheme(Theme theme) {
    if (theme == gTheme) return;
    // Must come before setPalette. The first real change always starts from Classic, so this
    // captures the platform's palette, and a later change from Dark to High contrast leaves the
    // copy alone.
    if (!gClassicPalette) gClassicPalette = QApplication::palette();
    gTheme = theme;
    QApplication::setPalette(ThemePalette(theme));
}

QPalette ThemePalette(Theme theme) {
    switch (theme) {
    case Theme::Dark: return PaletteOf(DarkColours());
    case Theme::HighContrast: return PaletteOf(HighContrastColours());
    case Theme::Classic: break;
    }
    return ClassicPalette();
}

QColor SyntaxColour(Theme theme, PieceKind kind) {
    struct Row {
        QColor classic, dark, high;
    };
    // Each kind has one row with its colour in all three themes, and the theme picks the column at
    // the end. A kind without a case gets the plain text row.
    const auto row = [kind]() -> Row {
        switch (kind) {
        case PieceKind::Mnemonic: return {{0, 0, 192}, {120, 170, 255}, {0, 255, 255}};
        case PieceKind::Register: return {{128, 0, 160}, {220, 140, 255}, {255, 128, 255}};
        case PieceKind::Number: return {{160, 72, 0}, {255, 170, 80}, {255, 255, 0}};
        case PieceKind::Label: return {{0, 120, 0}, {110, 210, 110}, {0, 255, 0}};
        case PieceKind::Comment: return {{96, 96, 96}, {170, 170, 170}, {200, 200, 200}};
        case PieceKind::String: return {{176, 0, 0}, {255, 130, 130}, {255, 160, 160}};
        case PieceKind::Separator:
        case PieceKind::Other: break;
        }
        return {QColor(0, 0, 0), DarkColours().text, HighContrastColours().text};
    }();
    return theme == Theme::Dark ? row.dark : theme == Theme::HighContrast ? row.high : row.classic;
}

QColor GutterTextColour(Theme theme) {
    switch (theme) {
    case Theme::Dark: return {170, 170, 170};
    case Theme::HighContrast: return {255, 255, 255};
    case Theme::Classic: break;
    }
    return {96, 96, 96};
}

// The background is yellow in every theme. The light window text of the other two themes would be
// hard to read on it, so they use black, while Classic keeps the platform's text colour.
std::pair<QColor, QColor> RegisterHighlight(Theme theme) {
    if (theme == Theme::Classic)
        return {QColor(255, 255, 0), ClassicPalette().color(QPalette::Active, QPalette::WindowText)};
    return {QColor(255, 255, 0), QColor(0, 0, 0)};
}

std::pair<QColor, QColor> StatusColours(Theme theme, StatusKind kind) {
    const QColor yellow(255, 255, 0);
    // Red and green darkened in Dark and High contrast, so that yellow reads on them and red on yellow.
    const QColor red = theme == Theme::Dark           ? QColor(170, 0, 0)
                       : theme == Theme::HighContrast ? QColor(130, 0, 0)
                                                      : QColor(255, 0, 0);
    const QColor green = theme == Theme::Dark           ? QColor(0, 100, 0)
                         : theme == Theme::HighContrast ? QColor(0, 90, 0)
                                                        : QColor(0, 128, 0);
    switch (kind) {
    case StatusKind::Stage: return {green, yellow};
    case StatusKind::Error: return {red, yellow};
    // Halted turns the error pair round, red on yellow, with a slightly deeper red in Dark.
    case StatusKind::Halted: return {yellow, theme == Theme::Dark ? QColor(160, 0, 0) : red};
    case StatusKind::Plain:
    case StatusKind::Instruction:
    case StatusKind::Breakpoint: break;
    }
    if (theme == Theme::Classic) return {ClassicPalette().color(QPalette::Active, QPalette::Button), QColor(0, 0, 0)};
    // Classic has already returned, so whatever is not High contrast here is Dark.
    const Colours& c = theme == Theme::HighContrast ? HighContrastColours() : DarkColours();
    return {c.button, c.buttonText};
}

std::pair<QColor, QColor> VerdictColours(Theme theme) {
    switch (theme) {
    case Theme::Dark: return {QColor(110, 210, 110), QColor(255, 130, 130)};
    case Theme::HighContrast: return {QColor(0, 255, 0), QColor(255, 160, 160)};
    case Theme::Classic: break;
    }
    return {QColor(0, 128, 0), QColor(255, 0, 0)};
}

// Putting the lighter colour on top makes the order of the arguments irrelevant. The 0.05 keeps
// black from dividing by zero: white on black gives 1.05 / 0.05 = 21, and equal colours give 1.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ferrule
