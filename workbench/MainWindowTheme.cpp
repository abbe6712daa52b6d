// The main window in a colour theme: the application's palette, then the colours this window sets
// itself (the list file's and the editor's backgrounds, the syntax colours, the register lines and
// the status line), which a new palette alone would leave as they were.

#include <QApplication>

#include "devices/common/DeviceWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/ThemeChoice.h"

namespace ferrule {

void MainWindow::applyTheme(Theme theme) {
    // The editor on the button face (locked, or kept so during an assembly) or on the window colour.
    SourceEditor* editor = ui_.sourceEditor;
    const bool onButtonFace = editor->palette().color(QPalette::Active, QPalette::Base) ==
                              QApplication::palette().color(QPalette::Active, QPalette::Button);
    SetTheme(theme);
    const QColor buttonFace = QApplication::palette().color(QPalette::Active, QPalette::Button);
    QPalette listPalette = ui_.listView->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        listPalette.setColor(group, QPalette::Base, buttonFace);
        listPalette.setColor(group, QPalette::Text, QApplication::palette().color(group, QPalette::Text));
    }
    ui_.listView->setPalette(listPalette);
    QPalette editorPalette = editor->palette();
    const QPalette& app = QApplication::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        editorPalette.setColor(group, QPalette::Base,
                               onButtonFace ? buttonFace : app.color(QPalette::Active, QPalette::Base));
        editorPalette.setColor(group, QPalette::Highlight, app.color(QPalette::Active, QPalette::Highlight));
        editorPalette.setColor(group, QPalette::HighlightedText,
                               app.color(QPalette::Active, QPalette::HighlightedText));
    }
    editor->setPalette(editorPalette);
    // The highlighter takes its colours when it is made.
    if (ui_.sourceEditor->colouring()) {
        ui_.sourceEditor->setColouring(false);
        ui_.sourceEditor->setColouring(true);
    }
    view_->themeChanged();
    // The device windows keep their own colours in Classic; in the other themes the colours around
    // their pictures are the theme's.
    windows_->setSurround(theme == Theme::Classic ? Surround::DeviceColours : Surround::Palette);
}

} // namespace ferrule
