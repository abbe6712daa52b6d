// Source files and editing: New, Open, Save, Save As, the command-line file, the prompts that
// protect unsaved edits, the editor's locked and editing looks, "E&dit", and the clipboard commands.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextBlock>

#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"
#include "workbench/Dialogs.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

namespace {

const QString kUntitled = QStringLiteral("Untitled");

QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

} // namespace

QString MainWindow::editorText() const {
    // The raw text keeps every character as typed (the plain text would turn a no-break space into a
    // blank); both kinds of line separator become one line break.
    QString text = ui_.sourceEditor->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

bool MainWindow::loadSourceFile(const QString& name) {
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File could not be read."), BoxButtons::Ok);
        return false;
    }
    if (file.size() > kMaxSourceBytes) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File is too large for the editor."),
                         BoxButtons::Ok);
        return false;
    }
    const QByteArray bytes = file.read(kMaxSourceBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxSourceBytes) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File could not be read."), BoxButtons::Ok);
        return false;
    }
    ui_.sourceEditor->setPlainText(EditorText(bytes));
    return true;
}

// After a file's text has been put into the editor.
void MainWindow::sourceLoaded(const QString& name) {
    fileName_ = name;
    openName_ = name;
    ui_.sourceEditor->document()->setModified(false);
    if (runner_) runner_->setSourceChanged(true);
    setWindowTitle(name);
}

bool MainWindow::writeSourceFile(const QString& name) {
    // Written beside the old file and renamed over it, so a failed write leaves the old file whole.
    QSaveFile file(name);
    const QByteArray bytes = FileBytes(editorText());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File could not be written."), BoxButtons::Ok);
        return false;
    }
    return true;
}

void MainWindow::showSaved(const QString& name) {
    ui_.sourceEditor->document()->setModified(false);
    if (runner_)
        runner_->showStatus(("Saved " + name).toLatin1().toStdString(), StatusColour::Green, StatusColour::Yellow);
}

SaveOutcome MainWindow::saveAsOutcome() {
    const QString name = dialogs_.saveFileName(this, fileName_);
    if (name.isEmpty()) return SaveOutcome::Cancelled;
    if (!writeSourceFile(name)) return SaveOutcome::Failed;
    fileName_ = name;
    openName_ = name;
    setWindowTitle(name);
    showSaved(name);
    return SaveOutcome::Written;
}

SaveOutcome MainWindow::saveSourceOutcome() {
    if (fileName_ == kUntitled) return saveAsOutcome();
    if (!writeSourceFile(fileName_)) return SaveOutcome::Failed;
    showSaved(fileName_);
    return SaveOutcome::Written;
}

bool MainWindow::saveSource() { return saveSourceOutcome() == SaveOutcome::Written; }

bool MainWindow::openSourceFile() {
    const QString name = dialogs_.openFileName(this, openName_);
    if (name.isEmpty() || !loadSourceFile(name)) return false;
    sourceLoaded(name);
    return true;
}

void MainWindow::newFile() {
    if (!runner_) return;
    runner_->stopRun();
    // The last program goes even if the user cancels below.
    runner_->clearProgram();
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
    runner_->setSourceChanged(true);
    setWindowTitle(kUntitled);
    fileName_ = kUntitled; // the open dialog keeps proposing the last file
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
    if (!runner_) return;
    runner_->stopRun();
    showSourceTab();
    if (mayReplaceSource()) openSourceFile();
}

void MainWindow::openExample() {
    if (!runner_) return;
    runner_->stopRun();
    showSourceTab();
    if (!mayReplaceSource()) return;
    // The dialog starts in the examples folder; the open dialog's own name stays as it was.
    const QString name = dialogs_.openFileName(this, examplesFolder_.isEmpty() ? openName_ : examplesFolder_ + u'/');
    if (name.isEmpty() || !loadSourceFile(name)) return;
    // The copy is untitled, so that Save asks for a name of the user's own.
    ui_.sourceEditor->document()->setModified(false);
    runner_->setSourceChanged(true);
    fileName_ = kUntitled;
    setWindowTitle(kUntitled);
}

void MainWindow::saveFile() {
    if (runner_) runner_->stopRun();
    saveSource();
}

void MainWindow::loadCommandLineFile() {
    if (args_.isEmpty()) {
        setWindowTitle(kUntitled);
        fileName_ = kUntitled;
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

void MainWindow::applyEditorBase(const QColor& base) {
    QPalette pal = ui_.sourceEditor->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, base);
        // The selection looks the same when the editor does not have the focus.
        pal.setColor(group, QPalette::Highlight, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
        pal.setColor(group, QPalette::HighlightedText,
                     QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    }
    ui_.sourceEditor->setPalette(pal);
}

void MainWindow::setEditorLook(bool locked) {
    ui_.sourceEditor->setReadOnly(locked);
    applyEditorBase(locked ? ButtonFace() : WindowColour());
    locked_ = locked;
}

void MainWindow::lockEditor() {
    if (!locked_ || !ui_.sourceEditor->isReadOnly()) setEditorLook(true);
}

void MainWindow::setEditorEditing() {
    if (locked_ || ui_.sourceEditor->isReadOnly()) setEditorLook(false);
}

void MainWindow::edit() {
    if (windows_) windows_->hide(Peripheral::Ram());
    stopRun();
    if (windows_) windows_->showPeripheral(Peripheral::None());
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
