/*
 * Runs the editor's search and line jumps, with the questions put through the Dialogs seam. Both
 * kinds of search end in look(), which asks for the source page before it moves the caret and
 * reports a text that is nowhere. The last text asked for is kept, so that a repeat needs no
 * question.
 */
#include "workbench/FindAndGoToLine.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "workbench/Dialogs.h"
#include "workbench/SourceEditor.h"

namespace ferrule {

FindAndGoToLine::FindAndGoToLine(QWidget* dialogParent, Dialogs& dialogs, SourceEditor& editor)
    : dialogParent_(dialogParent), dialogs_(dialogs), editor_(editor) {}

// The text after the caret (or the selection), round past the end of the source.
bool FindAndGoToLine::findFrom(const QString& text) {
    QTextDocument* doc = editor_.document();
    // Starting at the selection's end steps over the match selected last, so that a repeat moves
    // on.
    QTextCursor found = doc->find(text, editor_.textCursor().selectionEnd());
    if (found.isNull()) found = doc->find(text, 0);
    if (found.isNull()) return false;
    editor_.setTextCursor(found);
    editor_.ensureCursorVisible();
    return true;
}

void FindAndGoToLine::look(const QString& text) {
    emit sourcePageRequested();
    if (!findFrom(text)) emit notFound(text);
}

void FindAndGoToLine::find() {
    const QString text = dialogs_.findText(dialogParent_, findText_);
    if (text.isEmpty()) return;
    findText_ = text;
    look(text);
}

void FindAndGoToLine::findNext() {
    if (findText_.isEmpty()) return find();
    look(findText_);
}

void FindAndGoToLine::goToLine() {
    const int count = editor_.blockCount();
    // People count lines from 1 and blocks count from 0: an answer of 12 goes to block 11, and the
    // 0 of a cancelled question fails the check below.
    const int line = dialogs_.lineNumber(dialogParent_, editor_.caretLine() + 1, count);
    if (line < 1 || line > count) return;
    emit sourcePageRequested();
    editor_.setTextCursor(QTextCursor(editor_.document()->findBlockByNumber(line - 1)));
    editor_.ensureCursorVisible();
}

} // namespace ferrule
