/*
 * Builds one menu item and one radio button per theme and sends both through setTheme, which
 * brings the pair into line and announces a real change.
 */
#include "workbench/ThemeChoice.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>

namespace ferrule {

ThemeChoice::ThemeChoice(QMenu* viewMenu, QWidget* configurationPage) {
    viewMenu->addSeparator();
    menu = viewMenu->addMenu(QStringLiteral("&Colours"));
    menu->setObjectName(QStringLiteral("MenuViewColours"));
    auto* group = new QActionGroup(menu);
    box = new QGroupBox(QStringLiteral("Colours"), configurationPage);
    box->setObjectName(QStringLiteral("GroupBoxColours"));
    for (Theme t : kThemes) {
        // The enum's value is the index, so it must stay within the arrays' three places.
        const auto i = static_cast<size_t>(t);
        const QString key = QString::fromLatin1(ThemeKey(t));
        QAction* a = menu->addAction(QString::fromLatin1(ThemeCaption(t)));
        a->setObjectName(QStringLiteral("MenuViewColours") + key);
        a->setCheckable(true);
        group->addAction(a);
        actions[i] = a;
        // triggered and clicked do not fire on setChecked, so the checks made in setTheme cannot
        // call it again.
        connect(a, &QAction::triggered, this, [this, t] { setTheme(t); });
        auto* b = new QRadioButton(QString::fromLatin1(ThemeCaption(t)), box);
        b->setObjectName(QStringLiteral("RadioButton") + key);
        buttons[i] = b;
        connect(b, &QRadioButton::clicked, this, [this, t] { setTheme(t); });
    }
    // Matches the initial theme_, without a signal.
    actions[0]->setChecked(true);
    buttons[0]->setChecked(true);
}

void ThemeChoice::setTheme(Theme theme) {
    const auto i = static_cast<size_t>(theme);
    actions[i]->setChecked(true);
    buttons[i]->setChecked(true);
    if (theme == theme_) return;
    theme_ = theme;
    emit themeChanged(theme);
}

} // namespace ferrule
