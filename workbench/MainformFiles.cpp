// Source files and editing: New, Open, Save, Save As, the command-line file, the prompts that
// protect unsaved edits, and the clipboard commands.

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextBlock>

#include "machine/Taaa.h"
#include "workbench/Dialogs.h"
#include "workbench/Mainform.h"

namespace ferrule {

namespace {

const QString kUntitled = QStringLiteral("Untitled");

} // namespace

QString TFormMain::editorText() const {
    // The raw text keeps every character as typed (the plain text would turn a no-break space into a
    // blank); both kinds of line separator become one line break.
    QString text = memoSource->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

bool TFormMain::LoadSourceFile(const QString& name) {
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
    memoSource->setPlainText(EditorText(bytes));
    return true;
}

// After a file's text has been put into the editor.
void TFormMain::SourceLoaded(const QString& name) {
    fileName_ = name;
    openName_ = name;
    memoSource->document()->setModified(false);
    if (machine_) machine_->sourceChanged = true;
    setWindowTitle(name);
}

bool TFormMain::WriteSourceFile(const QString& name) {
    // Written beside the old file and renamed over it, so a failed write leaves the old file whole.
    QSaveFile file(name);
    const QByteArray bytes = FileBytes(editorText());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        dialogs_.message(this, BoxKind::Error, name + QStringLiteral(" : File could not be written."), BoxButtons::Ok);
        return false;
    }
    return true;
}

void TFormMain::ShowSaved(const QString& name) {
    memoSource->document()->setModified(false);
    if (machine_)
        machine_->ShowStatus(("Saved " + name).toLatin1().toStdString(), StatusColour::Green, StatusColour::Yellow);
}

SaveOutcome TFormMain::SaveAsOutcome() {
    const QString name = dialogs_.saveFileName(this, fileName_);
    if (name.isEmpty()) return SaveOutcome::Cancelled;
    if (!WriteSourceFile(name)) return SaveOutcome::Failed;
    fileName_ = name;
    openName_ = name;
    setWindowTitle(name);
    ShowSaved(name);
    return SaveOutcome::Written;
}

SaveOutcome TFormMain::SaveSourceOutcome() {
    if (fileName_ == kUntitled) return SaveAsOutcome();
    if (!WriteSourceFile(fileName_)) return SaveOutcome::Failed;
    ShowSaved(fileName_);
    return SaveOutcome::Written;
}

bool TFormMain::SaveSource() { return SaveSourceOutcome() == SaveOutcome::Written; }

bool TFormMain::SaveSourceAs() { return SaveAsOutcome() == SaveOutcome::Written; }

bool TFormMain::OpenSourceFile() {
    const QString name = dialogs_.openFileName(this, openName_);
    if (name.isEmpty() || !LoadSourceFile(name)) return false;
    SourceLoaded(name);
    return true;
}

void TFormMain::MenuFileNewClick() {
    if (!machine_) return;
    machine_->StopRun();
    // The last program goes even if the user cancels below.
    machine_->ClearTokens();
    ShowSourceTab();
    if (memoSource->document()->isModified()) {
        switch (dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code now?"),
                                 BoxButtons::YesNoCancel)) {
        case BoxAnswer::Yes:
            if (!SaveSource()) return;
            break;
        case BoxAnswer::No: break;
        default: return;
        }
    }
    memoSource->clear();
    memoSource->document()->setModified(false);
    machine_->sourceChanged = true;
    setWindowTitle(kUntitled);
    fileName_ = kUntitled; // the open dialog keeps proposing the last file
}

void TFormMain::MenuFileOpenClick() {
    if (!machine_) return;
    machine_->StopRun();
    ShowSourceTab();
    if (!memoSource->document()->isModified()) {
        OpenSourceFile();
        return;
    }
    switch (dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code now?"), BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes:
        if (SaveSource()) OpenSourceFile();
        break;
    case BoxAnswer::No: OpenSourceFile(); break;
    default: break;
    }
}

void TFormMain::MenuFileSaveClick() {
    if (machine_) machine_->StopRun();
    SaveSource();
}

void TFormMain::LoadCommandLineFile() {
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
    if (LoadSourceFile(name)) SourceLoaded(name);
    else setWindowTitle(kUntitled);
}

bool TFormMain::FormCloseQuery() {
    SaveSettings(); // on every close attempt, also one that is then cancelled
    if (!memoSource->document()->isModified()) return true;
    switch (dialogs_.message(this, BoxKind::Warning, QStringLiteral("Save source code before quitting?"),
                             BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes: return SaveSource();
    case BoxAnswer::No: return true;
    default: return false;
    }
}

// ---- Clipboard: only while the source tab is showing ------------------------------------------------

void TFormMain::MenuEditCopyClick() {
    if (!SourceTabShowing()) return;
    memoSource->setFocus();
    memoSource->copy();
}

void TFormMain::MenuEditCutClick() {
    if (!SourceTabShowing()) return;
    memoSource->setFocus();
    memoSource->cut(); // a locked editor ignores it
}

void TFormMain::MenuEditPasteClick() {
    if (!SourceTabShowing()) return;
    memoSource->setFocus();
    memoSource->paste();
}

} // namespace ferrule
