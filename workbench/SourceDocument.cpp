#include "workbench/SourceDocument.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QSaveFile>
#include <QTextDocument>

#include "files/WholeFile.h"
#include "workbench/Dialogs.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

namespace {

QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

} // namespace

SourceDocument::SourceDocument(QWidget* boxParent, Dialogs& dialogs, SourceEditor& editor)
    : boxParent_(boxParent), dialogs_(dialogs), editor_(editor) {}

void SourceDocument::setName(const QString& name) {
    fileName_ = name;
    openName_ = name;
}

QString SourceDocument::text() const {
    // The raw text keeps every character as typed (the plain text would turn a no-break space into a
    // blank); both kinds of line separator become one line break.
    QString text = editor_.document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    return text;
}

bool SourceDocument::read(const QString& name) {
    const FileRead read =
        ReadWholeFile(QFile::encodeName(name).toStdString(), {.limit = static_cast<size_t>(kMaxSourceBytes)});
    if (!read.ok) {
        dialogs_.message(boxParent_, BoxKind::Error, name + QStringLiteral(" : File could not be read."),
                         BoxButtons::Ok);
        return false;
    }
    if (read.cut()) {
        dialogs_.message(boxParent_, BoxKind::Error, name + QStringLiteral(" : File is too large for the editor."),
                         BoxButtons::Ok);
        return false;
    }
    editor_.setPlainText(EditorText(QByteArray::fromStdString(read.bytes)));
    return true;
}

bool SourceDocument::write(const QString& name) {
    // A file that nobody may write by its permission bits (the read-only attribute) is refused
    // whoever runs the program, as the settings file is: root could otherwise write it.
    const QFileInfo info(name);
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const bool exists = info.isFile();
    // Only the owner, group and other bits: the User flags say what this process may do.
    const QFileDevice::Permissions mode =
        exists ? info.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser)
               : QFileDevice::Permissions();
    if (exists && !(mode & writable)) {
        dialogs_.message(boxParent_, BoxKind::Error,
                         name + QStringLiteral(" is read-only. The source code was not saved."), BoxButtons::Ok);
        return false;
    }
    // Written beside the old file and renamed over it, so a failed write leaves the old file whole;
    // the new file gets the old one's mode.
    QSaveFile file(name);
    const QByteArray bytes = FileBytes(text());
    if (!file.open(QIODevice::WriteOnly) || (exists && !file.setPermissions(mode)) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        dialogs_.message(boxParent_, BoxKind::Error, name + QStringLiteral(" : File could not be written."),
                         BoxButtons::Ok);
        return false;
    }
    return true;
}

void SourceDocument::applyBase(const QColor& base) {
    QPalette pal = editor_.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, base);
        // The selection looks the same when the editor does not have the focus.
        pal.setColor(group, QPalette::Highlight, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
        pal.setColor(group, QPalette::HighlightedText,
                     QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    }
    editor_.setPalette(pal);
}

void SourceDocument::setLook(bool locked) {
    editor_.setReadOnly(locked);
    applyBase(locked ? ButtonFace() : WindowColour());
    locked_ = locked;
}

void SourceDocument::lock() {
    if (!locked_ || !editor_.isReadOnly()) setLook(true);
}

void SourceDocument::setEditing() {
    if (locked_ || editor_.isReadOnly()) setLook(false);
}

void SourceDocument::writableKeepingColour() {
    editor_.setReadOnly(false);
    locked_ = false;
}

} // namespace ferrule
