#pragma once
// Context help: the keyword table and the help viewer (our own window over the ".HLP" file).

#include <QString>
#include <memory>

class QWidget;

namespace ferrule {

// The topic of a selected source text (already trimmed), by the keyword table; "Default" when none.
QString KeywordTopic(const QString& trimmed);
// Trim blanks and TABs at the end, then at the start, of at most the first 255 characters.
QString TrimSelection(const QString& selected);

class HelpViewer {
public:
    explicit HelpViewer(QWidget* owner);
    ~HelpViewer();
    void setHelpFile(const QString& path);
    [[nodiscard]] QString helpFile() const;
    bool ShowContents();                         // false when the file cannot be read
    bool JumpToContext(const QString& context);  // context string, e.g. "MOV", "Contents001"
    bool ShowTopicNumber(int number);            // 2..8 from the device and keyboard windows
    // A help jump: first the contents, then, only if accepted, the topic.
    void HelpJump(const QString& context);
    [[nodiscard]] QWidget* window() const;
    [[nodiscard]] QString currentTopic() const;  // for tests

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ferrule
