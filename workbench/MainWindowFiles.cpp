// Source files and editing: New, Open, Save, Save As, the command-line file, the prompts that
// protect unsaved edits, "E&dit", and the clipboard commands. The document itself (its names, its
// file's reading and writing, the editor's lock) is SourceDocument.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

#include "devices/windows/DeviceWindows.h"
#include "files/WholeFile.h"
#include "runner/Runner.h"
#include "workbench/Dialogs.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceDocument.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

namespace {

const QString& kUntitled = SourceDocument::kUntitled;

} // namespace

QString MainWindow::editorText() const { return document_->text(); }

bool MainWindow::loadSourceFile(const QString& name) { return document_->read(name); }

void MainWindow::lockEditor() { document_->lock(); }

void MainWindow::setEditorEditing() { document_->setEditing(); }

// After a file's text has been put into the editor.
void MainWindow::sourceLoaded(const QString& name) {
    document_->setName(name);
    ui_.sourceEditor->document()->setModified(false);
    runner_.setSourceChanged(true);
    setWindowTitle(name);
}

void MainWindow::showSaved(const QString& name) {
    ui_.sourceEditor->document()->setModified(false);
    runner_.showStatus(StatusKind::Stage, ("Saved " + name).toLatin1().toStdString());
}

SaveOutcome MainWindow::saveAsOutcome() {
    const QString name = dialogs_.saveFileName(this, document_->fileName());
    if (name.isEmpty()) return SaveOutcome::Cancelled;
    if (!document_->write(name)) return SaveOutcome::Failed;
    document_->setName(name);
    setWindowTitle(name);
    showSaved(name);
    return SaveOutcome::Written;
}

SaveOutcome MainWindow::saveSourceOutcome() {
    if (document_->isUntitled()) return saveAsOutcome();
    if (!document_->write(document_->fileName())) return SaveOutcome::Failed;
    showSaved(document_->fileName());
    return SaveOutcome::Written;
}

bool MainWindow::saveSource() { return saveSourceOutcome() == SaveOutcome::Written; }

bool MainWindow::openSourceFile() {
    const QString name = dialogs_.openFileName(this, document_->openName());
    if (name.isEmpty() || !loadSourceFile(name)) return false;
    sourceLoaded(name);
    return true;
}

void MainWindow::newFile() {
    runner_.stopRun();
    // The last program goes even if the user cancels below.
    runner_.clearProgram();
    showSourceTab();
    if (ui_.sourceEditor->document()->isModified()) {
        switch (dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code now?"),
                                 BoxButtons::YesNoCancel)) {
        case BoxAnswer::Yes:
            if (!saveSource()) return;
            break;
        case BoxAnswer::No: break;
        default: return;
        }
    }
    ui_.sourceEditor->clear();
    ui_.sourceEditor->document()->setModified(false);
    runner_.setSourceChanged(true);
    setWindowTitle(kUntitled);
    document_->setUntitled(); // the open dialog keeps proposing the last file
}

bool MainWindow::mayReplaceSource() {
    if (!ui_.sourceEditor->document()->isModified()) return true;
    switch (
        dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code now?"), BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes: return saveSource();
    case BoxAnswer::No: return true;
    default: return false;
    }
}

void MainWindow::openFile() {
    runner_.stopRun();
    showSourceTab();
    if (mayReplaceSource()) openSourceFile();
}

void MainWindow::openExample() {
    runner_.stopRun();
    showSourceTab();
    if (!mayReplaceSource()) return;
    // The dialog starts in the examples folder; the open dialog's own name stays as it was.
    const QString name =
        dialogs_.openFileName(this, examplesFolder_.isEmpty() ? document_->openName() : examplesFolder_ + u'/');
    if (name.isEmpty() || !loadSourceFile(name)) return;
    // The copy is untitled, so that Save asks for a name of the user's own.
    ui_.sourceEditor->document()->setModified(false);
    runner_.setSourceChanged(true);
    document_->setUntitled();
    setWindowTitle(kUntitled);
}

void MainWindow::saveFile() {
    runner_.stopRun();
    saveSource();
}

void MainWindow::loadCommandLineFile() {
    if (args_.isEmpty()) {
        setWindowTitle(kUntitled);
        document_->setUntitled();
        return;
    }
    // A path with blanks that arrived as several arguments is thus rebuilt.
    const QString name = args_.join(u' ');
    if (!QFileInfo::exists(name)) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File not found."), BoxButtons::Ok);
        setWindowTitle(kUntitled);
        return;
    }
    if (loadSourceFile(name))
        sourceLoaded(name);
    else
        setWindowTitle(kUntitled);
}

bool MainWindow::closeQuery() {
    saveSettings(); // on every close attempt, also one that is then cancelled
    if (!ui_.sourceEditor->document()->isModified()) return true;
    switch (dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code before quitting?"),
                             BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes: return saveSource();
    case BoxAnswer::No: return true;
    default: return false;
    }
}

// ---- Editor looks -----------------------------------------------------------------------------------

void MainWindow::edit() {
    windows_->hide(Peripheral::Ram());
    stopRun();
    windows_->showPeripheral(Peripheral::None());
    showSourceTab();
    setEditorEditing();
    QTextCursor c = ui_.sourceEditor->textCursor();
    c.setPosition(c.selectionStart());
    ui_.sourceEditor->setTextCursor(c);
}

// ---- Clipboard: only while the source tab is showing ------------------------------------------------

void MainWindow::copy() {
    if (!sourceTabShowing()) return;
    ui_.sourceEditor->setFocus();
    ui_.sourceEditor->copy();
}

void MainWindow::cut() {
    if (!sourceTabShowing()) return;
    ui_.sourceEditor->setFocus();
    ui_.sourceEditor->cut(); // a locked editor ignores it
}

void MainWindow::paste() {
    if (!sourceTabShowing()) return;
    ui_.sourceEditor->setFocus();
    ui_.sourceEditor->paste();
}

} // namespace ferrule
