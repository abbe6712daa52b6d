// The main window's printing of the source and the list file, and its context help (F1 and the
// "&Help" menu).

#include <QPlainTextEdit>
#include <QTextCursor>

#include "devices/windows/DeviceWindows.h"
#include "workbench/Dialogs.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"
#include "workbench/MainWindow.h"
#include "workbench/Printing.h"
#include "workbench/SourceEditor.h"

namespace ferrule {

// ---- Printing -------------------------------------------------------------------------------------

void MainWindow::printSource() {
    // Prints what the editor holds now, unsaved edits included, in the editor's own font.
    PrintText(this, dialogs_, printer_, editorText(), ui_.sourceEditor->font(), windowTitle(), printPause_);
}

void MainWindow::printListFile() {
    // The text to print is read from the list view itself, so the view is brought up to date
    // first; otherwise an older listing could be printed.
    view_->refreshListFile();
    PrintText(this, dialogs_, printer_, ui_.listView->toPlainText(), ui_.listView->font(), windowTitle(), printPause_);
}

void MainWindow::printSetup() { dialogs_.printSetupDialog(this, printer_); }

// ---- Help -----------------------------------------------------------------------------------------

void MainWindow::showHelpForSelection() {
    windows_->showPeripheral(Peripheral::None());
    windows_->hide(Peripheral::Ram());
    // textCursor() returns a copy: moving it changes nothing on screen until setTextCursor gives
    // it back.
    QTextCursor c = ui_.sourceEditor->textCursor();
    if (c.hasSelection()) {
        // Only the first 255 characters count, so a selection of 300 loses its last 45 before it
        // is trimmed and looked up.
        help_->helpJump(KeywordTopic(TrimSelection(c.selectedText().left(255))));
        // setPosition moves the anchor too, which drops the selection: characters 10 to 14
        // selected leave a bare caret at 10.
        c.setPosition(c.selectionStart());
        ui_.sourceEditor->setTextCursor(c);
    } else {
        help_->helpJump(QStringLiteral("Contents001"));
    }
}

void MainWindow::showHelpContents() { help_->helpJump(QStringLiteral("Contents001")); }

} // namespace ferrule
