#pragma once
// Context help: the keyword table and the help viewer, a window over the ".HLP" file's topics
// (help/HelpFile.h reads them).

#include <QString>
#include <memory>

class QWidget;

namespace ferrule {

// The topic of a selected source text (already trimmed), by the keyword table; "Default" when none.
QString KeywordTopic(const QString& trimmed);
// Trim blanks and TABs at the end, then at the start, of at most the first 255 characters.
QString TrimSelection(const QString& selected);

// The help file of an executable: its full path with the extension replaced by ".HLP".
QString HelpFileNameFor(const QString& executablePath);

class HelpViewer {
public:
    explicit HelpViewer(QWidget* owner);
    ~HelpViewer();
    void setHelpFile(const QString& path);
    [[nodiscard]] QString helpFile() const;
    bool showContents();                        // false when the file cannot be read
    bool jumpToContext(const QString& context); // context string, e.g. "MOV", "Contents001"
    bool showTopicNumber(int number);           // 2..8 from the device and keyboard windows
    // A help jump: first the contents, then, only if accepted, the topic.
    void helpJump(const QString& context);
    // The viewer's size at a zoom percent (its text follows the application's font).
    void setZoom(int percent);
    [[nodiscard]] QWidget* window() const;
    [[nodiscard]] QString currentTopic() const; // first name of the topic shown; empty for a note

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ferrule
