/*
 * Translates text between the editor's form and the file's bytes, and maps offsets in those bytes
 * back to the editor by recording where each LF would land.
 */
#include "workbench/SourceText.h"

#include <algorithm>

namespace ferrule {

QByteArray FileBytes(const QString& editorText) {
    QByteArray bytes;
    bytes.reserve(SavedLength(editorText));
    for (const QChar c : editorText) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            bytes.append("\r\n", 2);
        } else {
            bytes.append(u <= 0xFF ? static_cast<char>(u) : '?');
        }
    }
    return bytes;
}

QString EditorText(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            // Skipping the LF makes the pair one break, and the bound check lets a CR in the last
            // byte stand alone.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            text.append(u'\n');
        } else {
            text.append(QChar(static_cast<char16_t>(b)));
        }
    }
    return text;
}

qsizetype SavedLength(const QString& editorText) { return editorText.size() + editorText.count(u'\n'); }

void SourcePositions::build(const QString& editorText) {
    lineFeeds_.clear();
    int breaks = 0;
    // In "a\nb\nc" the breaks at 1 and 3 are saved with their LF at 2 and 5.
    for (qsizetype i = 0; i < editorText.size(); ++i)
        if (editorText[i] == u'\n') lineFeeds_.push_back(static_cast<int>(i) + 1 + breaks++);
}

// Needs build() first. With LFs at 2 and 5, file position 3 has one before it and gives 2.
int SourcePositions::toEditor(int filePosition) const {
    // Every CR LF before the position counts one character less in the editor.
    const auto before = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), filePosition) - lineFeeds_.begin();
    return filePosition - static_cast<int>(before);
}

} // namespace ferrule
