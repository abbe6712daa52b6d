#pragma once
// Context help: the keyword table and the help viewer (our own window over the ".HLP" file).

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace ferrule {

// The topic of a selected source text (already trimmed), by the keyword table; "Default" when none.
QString KeywordTopic(const QString& trimmed);
// Trim blanks and TABs at the end, then at the start, of at most the first 255 characters.
QString TrimSelection(const QString& selected);

// The help file of an executable: its full path with the extension replaced by ".HLP".
QString HelpFileNameFor(const QString& executablePath);

// The help file is UTF-8 text made of topics. A line "#topic NAME [NAME...]" begins a topic that
// answers to each of the names (context strings such as "MOV" or topic numbers such as "3",
// compared without regard to the case of A..Z); an optional "#title TEXT" line gives its heading;
// lines beginning with "#--" are comments; everything else is the topic's body, in the HTML that
// Qt's rich text understands. In a body, [[NAME]] links to the topic NAME under its title and
// [[NAME|text]] under the given text. Lines before the first topic are ignored.
struct HelpTopic {
    QStringList names;
    QString title;
    QString body;
};
QList<HelpTopic> ParseHelpText(const QString& text);
// The targets of the [[...]] links of a topic body, in order.
QStringList HelpLinks(const QString& body);

class HelpViewer {
public:
    explicit HelpViewer(QWidget* owner);
    ~HelpViewer();
    void setHelpFile(const QString& path);
    [[nodiscard]] QString helpFile() const;
    bool ShowContents();                        // false when the file cannot be read
    bool JumpToContext(const QString& context); // context string, e.g. "MOV", "Contents001"
    bool ShowTopicNumber(int number);           // 2..8 from the device and keyboard windows
    // A help jump: first the contents, then, only if accepted, the topic.
    void HelpJump(const QString& context);
    // The viewer's size at a zoom percent (its text follows the application's font).
    void setZoom(int percent);
    [[nodiscard]] QWidget* window() const;
    [[nodiscard]] QString currentTopic() const; // first name of the topic shown; empty for a note

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ferrule
