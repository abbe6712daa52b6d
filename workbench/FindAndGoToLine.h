#pragma once
// Find, Find Next and Go to Line in the source editor: the text looked for last, the search from the
// caret without regard to case and round past the end of the source, and Go to Line's caret move.

#include <QString>
#include <functional>

class QWidget;

namespace ferrule {

class Dialogs;
class SourceEditor;

class FindAndGoToLine {
public:
    // showSource brings the source tab to the front before the caret moves; notFound reports a text
    // without a match.
    FindAndGoToLine(QWidget* dialogParent, Dialogs& dialogs, SourceEditor& editor, std::function<void()> showSource,
                    std::function<void(const QString& text)> notFound);

    void find();     // "&Find...": asks for the text, then looks for it
    void findNext(); // F3: the last text again; the question first when there is none
    void goToLine(); // the caret to the start of the line asked for

private:
    // Found, the text is selected and scrolled into view; not found, nothing moves.
    [[nodiscard]] bool findFrom(const QString& text);
    void look(const QString& text);

    QWidget* dialogParent_;
    Dialogs& dialogs_;
    SourceEditor& editor_;
    std::function<void()> showSource_;
    std::function<void(const QString& text)> notFound_;
    QString findText_;
};

} // namespace ferrule
