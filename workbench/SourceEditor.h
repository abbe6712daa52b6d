#pragma once
// The source editor ("memoSource"): a plain-text editor with a gutter at its left, which shows the
// line numbers in the editor's font and the breakpoint marks (red dots), and colours the source as
// the assembler's tokenizer cuts it. A click in the gutter toggles the clicked line's mark. Marks
// follow their lines while the text is edited and are never saved with the file. The colouring
// changes neither the text nor the modified mark: sourceEdited reports changes of the text only.

#include <QColor>
#include <QPlainTextEdit>
#include <map>
#include <set>
#include <vector>

#include "assembler/Assembler.h"
#include "workbench/LineMarks.h"

class QSyntaxHighlighter;

namespace ferrule {

class SourceEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SourceEditor(QWidget* parent = nullptr);

    // ---- Breakpoints -------------------------------------------------------------------------
    [[nodiscard]] const LineMarks& breakpoints() const { return marks_; }
    [[nodiscard]] bool hasBreakpoint(int line) const { return marks_.contains(line); }
    void toggleBreakpoint(int line); // lines count from 0
    void clearBreakpoints();
    // A successful assembly: marks on lines without code move to the next line with code.
    void moveBreakpointsToCode(const std::vector<int>& codeLines);
    [[nodiscard]] int caretLine() const { return textCursor().blockNumber(); }
    // The line shown at a height of the gutter (the viewport's), or -1 below the last line.
    [[nodiscard]] int lineAt(int y) const;

    // ---- Looks -------------------------------------------------------------------------------
    void setLineNumbersShown(bool on);
    [[nodiscard]] bool lineNumbersShown() const { return lineNumbers_; }
    void setColouring(bool on);
    [[nodiscard]] bool colouring() const { return highlighter_ != nullptr; }
    [[nodiscard]] QWidget* gutter() const { return gutter_; }
    // The text colour of a kind of source piece; readable on the editing white and the locked grey.
    [[nodiscard]] static QColor ColourOf(PieceKind kind);
    static constexpr QColor kMarkColour{220, 0, 0};

    void paintGutter(QPaintEvent* event);

signals:
    void sourceEdited();       // the text itself changed
    void breakpointsChanged(); // a mark was set, removed or moved

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override; // a new font (the zoom's) gives the gutter a new width

private:
    void updateGutterWidth();
    [[nodiscard]] int gutterWidth() const;
    void contentsChanged(int position, int removed, int added);

    QWidget* gutter_;
    QSyntaxHighlighter* highlighter_ = nullptr;
    LineMarks marks_;
    std::map<int, std::set<int>> marksBeforeStep_; // by the undo steps the document had before the step
    int undoSteps_ = 0;                            // the document's undo steps at the last change
    QString shadow_;                               // the text as the last change left it, to tell edits from colouring
    int gutterFirstLine_ = -1, gutterOffset_ = 0;  // where the lines stood at the gutter's last paint
    bool lineNumbers_ = true;
};

} // namespace ferrule
