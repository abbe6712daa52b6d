#pragma once
// The source editor's text and the source file's bytes. A source file is 8-bit text: each byte is
// one character of the editor (Latin-1), lines are separated by CR LF. The assembler counts positions
// in those bytes, where a line break is two characters; the editor counts it as one.

#include <QByteArray>
#include <QString>
#include <vector>

namespace ferrule {

// The bytes the editor's text is saved as (text with '\n' line breaks): one byte per character,
// CR LF between lines, nothing after the last line. A character the 8-bit file cannot hold is
// written as '?'.
[[nodiscard]] QByteArray FileBytes(const QString& editorText);
// The editor text of a file's bytes: each byte one character; CR LF, LF and CR alone each end a line.
[[nodiscard]] QString EditorText(const QByteArray& bytes);
// Length of the editor's text as saved: every line break counts two.
[[nodiscard]] qsizetype SavedLength(const QString& editorText);

// Maps character positions of the saved bytes to positions in the editor.
class SourcePositions {
public:
    // From the editor's text ('\n' between lines), as it would be saved.
    void build(const QString& editorText);
    [[nodiscard]] int toEditor(int filePosition) const;

private:
    std::vector<int> lineFeeds_; // positions of the LF of each CR LF pair, ascending
};

} // namespace ferrule
