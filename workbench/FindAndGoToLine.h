#pragma once
// Find, Find Next and Go to Line in the source editor: the text looked for last, the search from the
// caret without regard to case and round past the end of the source, and Go to Line's caret move.

#include <QObject>
#include <QString>

class QWidget;

namespace ferrule {

class Dialogs;
class SourceEditor;

class FindAndGoToLine : public QObject {
    Q_OBJECT
public:
    FindAndGoToLine(QWidget* dialogParent, Dialogs& dialogs, SourceEditor& editor);

    void find();     // "&Find...": asks for the text, then looks for it
    void findNext(); // F3: the last text again; the question first when there is none
    void goToLine(); // the caret to the start of the line asked for

signals:
    void sourcePageRequested(); // before the caret moves: the source tab to the front
    void notFound(const QString& text);

private:
    // Found, the text is selected and scrolled into view; not found, nothing moves.
    [[nodiscard]] bool findFrom(const QString& text);
    void look(const QString& text);

    QWidget* dialogParent_;
    Dialogs& dialogs_;
    SourceEditor& editor_;
    QString findText_;
};

} // namespace ferrule
