#pragma once
// The source document in the editor: the name Save writes under and the name the open dialog
// proposes, reading and writing its file (with the error boxes), the text as it is saved, and the
// editor's lock: locked is read-only on the button face, editing is writable on the window colour.

#include <QString>

class QColor;
class QWidget;

namespace ferrule {

class Dialogs;
class SourceEditor;

class SourceDocument {
public:
    static constexpr int kMaxSourceBytes = 1 << 20; // larger files are refused

    SourceDocument(QWidget* boxParent, Dialogs& dialogs, SourceEditor& editor);

    [[nodiscard]] QString fileName() const { return fileName_; }
    [[nodiscard]] QString openName() const { return openName_; }
    [[nodiscard]] bool isUntitled() const { return fileName_ == kUntitled; }
    void setUntitled() { fileName_ = kUntitled; } // the open dialog keeps proposing the last file
    void setName(const QString& name);            // read from or saved under it: both names

    [[nodiscard]] QString text() const; // the source with '\n' between lines
    // Puts the file's text into the editor; false (after an error box) leaves the editor as it was.
    [[nodiscard]] bool read(const QString& name);
    // Writes the text; false after an error box, the file as it was.
    [[nodiscard]] bool write(const QString& name);

    [[nodiscard]] bool locked() const { return locked_; }
    void lock();
    void setEditing();
    void setLook(bool locked);
    // An assembly's end: writable again, in the colour it had.
    void writableKeepingColour();

    static inline const QString kUntitled = QStringLiteral("Untitled");

private:
    void applyBase(const QColor& base);

    QWidget* boxParent_;
    Dialogs& dialogs_;
    SourceEditor& editor_;
    QString fileName_ = kUntitled;
    QString openName_ = kUntitled;
    bool locked_ = false;
};

} // namespace ferrule
