#pragma once
// The choice of colour theme, in two places that always agree: the "&Colours" submenu at the end of
// the View menu ("&Classic", "&Dark", "&High Contrast", one checked) and the "Colours" box of the
// configuration tab (the same three as radio buttons).

#include <QObject>
#include <array>

#include "workbench/Theme.h"

class QAction;
class QGroupBox;
class QMenu;
class QRadioButton;
class QWidget;

namespace ferrule {

class ThemeChoice : public QObject {
    Q_OBJECT
public:
    // The submenu goes at the end of viewMenu; the box and its buttons are made on the page, where
    // the caller places them.
    ThemeChoice(QMenu* viewMenu, QWidget* configurationPage);

    [[nodiscard]] Theme theme() const { return theme_; }
    // Checks the theme's item and button; themeChanged tells of it when it is another theme.
    void setTheme(Theme theme);

    QMenu* menu;                            // "MenuViewColours"
    std::array<QAction*, 3> actions{};      // by Theme: "MenuViewColoursClassic", ...Dark, ...HighContrast
    QGroupBox* box;                         // "GroupBoxColours"
    std::array<QRadioButton*, 3> buttons{}; // by Theme: "RadioButtonClassic", ...

signals:
    void themeChanged(Theme theme);

private:
    Theme theme_ = Theme::Classic;
};

} // namespace ferrule
