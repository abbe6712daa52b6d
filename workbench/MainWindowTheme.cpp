// The main window in a colour theme: the application's palette, then the colours this window sets
// itself (the list file's and the editor's backgrounds, the syntax colours, the register lines and
// the status line), which a new palette alone would leave as they were.

#include <QApplication>

#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/ThemeChoice.h"

namespace ferrule {

void MainWindow::applyTheme(Theme theme) {
    SetTheme(theme);
    const QColor buttonFace = QApplication::palette().color(QPalette::Active, QPalette::Button);
    QPalette listPalette = ui_.listView->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listPalette.setColor(group, QPalette::Base, buttonFace);
        listPalette.setColor(group, QPalette::Text, QApplication::palette().color(group, QPalette::Text));
    }
    ui_.listView->setPalette(listPalette);
    applyEditorBase(locked_ ? buttonFace : QApplication::palette().color(QPalette::Active, QPalette::Base));
    // The highlighter takes its colours when it is made.
    if (ui_.sourceEditor->colouring()) {
        ui_.sourceEditor->setColouring(false);
        ui_.sourceEditor->setColouring(true);
    }
    view_->themeChanged();
}

} // namespace ferrule
