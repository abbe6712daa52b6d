// Context help: the keyword table, the trimming of a selection, and our help viewer, a window with
// a text browser over the topics of the ".HLP" file.

#include "workbench/Help.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <array>
#include <utility>

#include "devices/common/DeviceWindow.h"
#include "devices/common/ZoomLayout.h"
#include "files/WholeFile.h"
#include "workbench/WindowPlacement.h"

namespace ferrule {

namespace {

// Plain character pointers let the whole table be a compile-time constant; KeywordTopic makes
// strings of them as it compares.
struct Keyword {
    const char* key;
    const char* topic;
};

// The selected text and the topic it opens, in the order in which they are compared.
constexpr std::array<Keyword, 50> kKeywords{{
    {"AL", "CPU"},       {"BL", "CPU"},         {"CL", "CPU"},   {"DL", "CPU"},  {"CPU", "CPU"},   {";", "Semicolon"},
    {"[", "RAMADDRESS"}, {"RAM", "RAMADDRESS"}, {"ADD", "ADD"},  {"AND", "AND"}, {"CALL", "CALL"}, {"RET", "CALL"},
    {"CLI", "CLI"},      {"STI", "CLI"},        {"CLO", "CLO"},  {"CMP", "CMP"}, {"DB", "DB"},     {"DEC", "INC"},
    {"INC", "INC"},      {"DIV", "DIV"},        {"MOD", "DIV"},  {"END", "END"}, {"HALT", "HALT"}, {"IN", "IN"},
    {"OUT", "IN"},       {"INT", "INT"},        {"IRET", "INT"}, {"JMP", "JMP"}, {"JNO", "JNO"},   {"JNS", "JNS"},
    {"JNZ", "JNZ"},      {"JO", "JO"},          {"JS", "JS"},    {"JZ", "JZ"},   {"MOV", "MOV"},   {"MUL", "MUL"},
    {"NOP", "NOP"},      {"NOT", "NOT"},        {"OR", "OR"},    {"ORG", "ORG"}, {"POP", "PUSH"},  {"PUSH", "PUSH"},
    {"POPF", "PUSHF"},   {"PUSHF", "PUSHF"},    {"ROL", "ROL"},  {"ROR", "ROL"}, {"SHL", "SHL"},   {"SHR", "SHL"},
    {"SUB", "SUB"},      {"XOR", "XOR"},
}};

char16_t FoldAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c; }

// Equal when every character is the same, the letters A..Z and a..z counting as the same letter;
// no other character is folded.
bool SameIgnoringAsciiCase(const QString& a, const QString& b) {
    // Besides settling unequal lengths at once, this keeps the index into b within its range in
    // the loop.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAsciiLetter(a.at(i).unicode()) != FoldAsciiLetter(b.at(i).unicode())) return false;
    return true;
}

const QRegularExpression& LinkPattern() {
    // Group 1 is the target and group 2 the optional label. "[[MOV|the move]]" gives "MOV" and
    // "the move"; "[[MOV]]" leaves group 2 uncaptured, while "[[MOV|]]" captures an empty label, a
    // difference TopicHtml relies on.
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\]|]+)(?:\\|([^\\]]*))?\\]\\]"));
    return pattern;
}

QString Escaped(const QString& s) { return s.toHtmlEscaped(); }

// The top comes first here, then the left, unlike the order in which QRect's constructor takes
// them.
WindowPlace PlaceOf(const QRect& r) { return {r.top(), r.left(), r.width(), r.height()}; }

// The viewer's client size when it first opens, and the least it is narrowed to so as to fit beside
// the main window.
constexpr QSize kViewerSize{680, 600};
constexpr QSize kViewerMinimum{320, 240};

} // namespace

// Expects text already trimmed, as the whole of it must equal a key: "mov" gives "MOV", "al" gives
// "CPU", and "MOV AL" or an empty text gives "Default".
QString KeywordTopic(const QString& trimmed) {
    for (const auto& k : kKeywords)
        if (SameIgnoringAsciiCase(trimmed, QString::fromLatin1(k.key))) return QString::fromLatin1(k.topic);
    return QStringLiteral("Default");
}

// Strips spaces and tabs from both ends; line breaks stay. The cut to 255 characters comes first,
// so leading blanks count towards it: 300 blanks followed by "MOV" give an empty string.
QString TrimSelection(const QString& selected) {
    QString s = selected.left(255);
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype end = s.size();
    while (end > 0 && isBlank(s.at(end - 1))) --end;
    // Bounded by end, so that a text of blanks alone stops at once and comes out empty.
    qsizetype start = 0;
    while (start < end && isBlank(s.at(start))) ++start;
    return s.mid(start, end - start);
}

// Swaps the extension for ".HLP", or adds it where there is none: "bin/demo.exe" gives
// "bin/demo.HLP", and so does "bin/demo". The extra 1 in the chop is the dot.
QString HelpFileNameFor(const QString& executablePath) {
    const QFileInfo info(executablePath);
    const QString suffix = info.suffix();
    QString base = executablePath;
    if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
    return base + QStringLiteral(".HLP");
}

// Splits the help text into topics, each begun by a "#topic" line that lists its names. Lines
// ahead of the first topic and lines starting with "#--" are dropped. "#topic MOV 12", "#title
// Move" and "Copies." make a topic with the names "MOV" and "12", the title "Move" and the body
// "Copies." with a line end.
QList<HelpTopic> ParseHelpText(const QString& text) {
    QList<HelpTopic> topics;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Files with CR LF line ends then parse like those with LF alone; otherwise a bare
        // "#topic" would not match.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1String("#topic ")) || line == QLatin1String("#topic")) {
            HelpTopic t;
            // Cutting 6 characters, not 7, suits the bare "#topic" as well; skipping empty parts
            // drops the blank after the word. A topic left without names can never be found by
            // Find.
            t.names = line.mid(6).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            topics.append(t);
        } else if (line.startsWith(QLatin1String("#--")) || topics.isEmpty()) {
            continue;
        } else if (line.startsWith(QLatin1String("#title ")) && topics.last().title.isEmpty()) {
            topics.last().title = line.mid(7).trimmed();
        } else {
            // The line goes in as it stands, markup included. A second "#title" line ends up here
            // too, once the topic has a title.
            topics.last().body += line + QLatin1Char('\n');
        }
    }
    return topics;
}

// The link targets in the order of the text, repeats included and labels left out.
QStringList HelpLinks(const QString& body) {
    QStringList links;
    auto it = LinkPattern().globalMatch(body);
    while (it.hasNext()) links.append(it.next().captured(1).trimmed());
    return links;
}

// The viewer's window and state. The browser and the buttons are children of the window and live
// as long as it does; the guarded window pointer turns null if the owner deletes the window first.
struct HelpViewer::Impl {
    QWidget* owner = nullptr;
    QString path;
    QPointer<QWidget> window;
    QTextBrowser* browser = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* forwardButton = nullptr;

    // The file as last read, and the state it was read in, so that an edited file is read again.
    QList<HelpTopic> topics;
    QString loadedPath;
    QDateTime loadedTime;
    qint64 loadedSize = -1;
    bool loaded = false;

    // The first name of the topic on show; empty while a note is shown.
    QString current;
    // First names of the topics visited, with historyPos the index of the present one, or -1
    // before the first. Entries behind it serve Forward.
    QStringList history;
    qsizetype historyPos = -1;
    int zoom = 100; // its text, buttons and sizes times the factor

    bool Load();
    bool LoadOrNote(); // a note in the viewer when the file cannot be read
    const HelpTopic* Find(const QString& name) const;
    void EnsureWindow();
    void PlaceBesideOwner();
    void Present();
    bool Show(const QString& name, bool record);
    void ShowNote(const QString& heading, const QString& text);
    QString TopicHtml(const HelpTopic& topic) const;
    void Follow(const QUrl& url);
    void UpdateButtons();
};

// Brings topics up to date with the file. An unchanged path, time and size keep the parsed list;
// otherwise the file is read and parsed anew. A failure empties the list, so that no stale topic
// can be shown.
bool HelpViewer::Impl::Load() {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        loaded = false;
        topics.clear();
        return false;
    }
    if (loaded && loadedPath == path && loadedTime == info.lastModified() && loadedSize == info.size()) return true;
    const FileRead read = ReadWholeFile(QFile::encodeName(path).toStdString());
    if (!read.ok) {
        loaded = false;
        topics.clear();
        return false;
    }
    topics = ParseHelpText(QString::fromUtf8(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
    loaded = true;
    loadedPath = path;
    loadedTime = info.lastModified();
    loadedSize = info.size();
    return true;
}

// The first topic with a matching name wins where several share it. The result points into topics,
// so it must not be kept across a Load, which may replace the list.
const HelpTopic* HelpViewer::Impl::Find(const QString& name) const {
    for (const auto& t : topics)
        for (const auto& n : t.names)
            if (SameIgnoringAsciiCase(n, name)) return &t;
    return nullptr;
}

// Builds the window on first need and leaves it hidden. Show and ShowNote use the browser without
// a check, so this has to run before them.
void HelpViewer::Impl::EnsureWindow() {
    if (window) return;
    window = new QWidget(owner, Qt::Window);
    // Closing just hides the window, so the browser, the buttons and the history are still there
    // at the next opening.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("Ferrule Help"));
    window->resize(Zoomed(kViewerSize, zoom));
    auto* layout = new QVBoxLayout(window);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Contents"), window);
    backButton = new QPushButton(QStringLiteral("&Back"), window);
    forwardButton = new QPushButton(QStringLiteral("&Forward"), window);
    buttons->addWidget(contents);
    buttons->addWidget(backButton);
    buttons->addWidget(forwardButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    browser = new QTextBrowser(window);
    // Otherwise the browser would try to load "topic:" links as documents itself; clicks go to
    // Follow instead.
    browser->setOpenLinks(false);
    // Qt applies a default style sheet only to HTML set after it, so it has to be in place before
    // the first page.
    browser->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: x-large; color: #1a3c78; }"
                       "h2 { font-size: large; color: #1a3c78; }"
                       "pre { background-color: #f2f2ea; font-family: 'Courier New', monospace; }"
                       "code { font-family: 'Courier New', monospace; color: #6a1a1a; }"
                       "th { background-color: #dde4f0; text-align: left; }"
                       "td, th { padding: 2px 6px; }"
                       ".note { color: #7a1a1a; }"));
    layout->addWidget(browser);
    QObject::connect(browser, &QTextBrowser::anchorClicked, window, [this](const QUrl& url) { Follow(url); });
    QObject::connect(contents, &QPushButton::clicked, window, [this] {
        if (Load()) Show(QStringLiteral("Contents001"), true);
    });
    QObject::connect(backButton, &QPushButton::clicked, window, [this] {
        // The bounds are checked first, then the file, so that the position moves only when there
        // is a page to try. Showing without recording keeps the entries that Forward needs.
        if (historyPos > 0 && Load()) {
            --historyPos;
            Show(history.at(historyPos), false);
        }
    });
    QObject::connect(forwardButton, &QPushButton::clicked, window, [this] {
        if (historyPos + 1 < history.size() && Load()) {
            ++historyPos;
            Show(history.at(historyPos), false);
        }
    });
    UpdateButtons();
}

// Right of the main window, top edges level, or left of it when there is no room on its screen; where
// neither side has room for the whole viewer, it is narrowed to the roomier side.
void HelpViewer::Impl::PlaceBesideOwner() {
    if (!owner || !owner->screen()) return;
    // Until the viewer has been framed once, the main window's frame is the best guess of its own.
    const QSize share = FrameExtra(window).isNull() ? FrameExtra(owner) : FrameExtra(window);
    // BesideOwner works with outer sizes, so the frame's share is added here and taken off again
    // before the resize. With a frame share of 4 by 30, a client area of 680 by 600 is asked for
    // as 684 by 630.
    const QSize outer = window->size() + share; // as the user last left it
    const QSize minimum = Zoomed(kViewerMinimum, zoom) + share;
    const WindowPlace at =
        BesideOwner(PlaceOf(owner->frameGeometry()), {outer.width(), outer.height()},
                    {minimum.width(), minimum.height()}, PlaceOf(owner->screen()->availableGeometry()));
    window->resize(at.width - share.width(), at.height - share.height());
    window->move(at.left, at.top);
}

void HelpViewer::Impl::Present() {
    if (!window->isVisible()) PlaceBesideOwner(); // a viewer already open stays where the user put it
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpViewer::Impl::UpdateButtons() {
    // No buttons exist until EnsureWindow has made them.
    if (!backButton) return;
    backButton->setEnabled(historyPos > 0);
    forwardButton->setEnabled(historyPos + 1 < history.size());
}

// Builds the page by copying the body's markup unchanged between links and putting an anchor in
// place of each link. Titles, targets and labels are escaped, as they are plain text.
QString HelpViewer::Impl::TopicHtml(const HelpTopic& topic) const {
    QString body = topic.body;
    QString out;
    qsizetype from = 0;
    auto it = LinkPattern().globalMatch(body);
    while (it.hasNext()) {
        const auto m = it.next();
        out += body.mid(from, m.capturedStart() - from);
        const QString target = m.captured(1).trimmed();
        QString label = m.captured(2);
        // Without a label the link shows the target topic's title, or the target itself when that
        // topic is missing or untitled.
        if (!m.hasCaptured(2)) {
            const HelpTopic* t = Find(target);
            label = t && !t->title.isEmpty() ? t->title : target;
        }
        // Both values go into a single arg call, so that a "%2" within the target is not taken for
        // a place marker.
        out += QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(Escaped(target), Escaped(label));
        from = m.capturedEnd();
    }
    out += body.mid(from);
    QString html = QStringLiteral("<html><body>");
    if (!topic.title.isEmpty()) html += QStringLiteral("<h1>%1</h1>").arg(Escaped(topic.title));
    return html + out + QStringLiteral("</body></html>");
}

// Shows a topic by any of its names; record is true for a new visit and false for a step through
// the history. An unknown name leaves a note and the history as it was.
bool HelpViewer::Impl::Show(const QString& name, bool record) {
    const HelpTopic* topic = Find(name);
    if (!topic) {
        ShowNote(QStringLiteral("Topic not found"),
                 QStringLiteral("The help file <code>%1</code> has no topic <b>%2</b>.")
                     .arg(Escaped(QDir::toNativeSeparators(path)), Escaped(name)));
        return false;
    }
    // The first name stands for the topic whichever name was asked for, so one topic reached by
    // two names counts as the same page in the history.
    current = topic->names.value(0);
    browser->setHtml(TopicHtml(*topic));
    window->setWindowTitle(QStringLiteral("Ferrule Help - ") + (topic->title.isEmpty() ? current : topic->title));
    // Showing the present page again adds nothing. A new visit drops the entries ahead: with A, B,
    // C and the position at 0, showing D leaves A, D and the position at 1.
    if (record && (historyPos < 0 || history.at(historyPos) != current)) {
        history.resize(historyPos + 1);
        history.append(current);
        historyPos = history.size() - 1;
    }
    UpdateButtons();
    return true;
}

// The heading is escaped here, but text is inserted as markup, so callers must escape the names
// they put into it. The link to the contents appears only if that topic can be found.
void HelpViewer::Impl::ShowNote(const QString& heading, const QString& text) {
    current.clear();
    browser->setHtml(QStringLiteral("<html><body><h1>%1</h1><p class=\"note\">%2</p>%3</body></html>")
                         .arg(Escaped(heading), text,
                              loaded && Find(QStringLiteral("Contents001"))
                                  ? QStringLiteral("<p><a href=\"topic:Contents001\">Contents</a></p>")
                                  : QString()));
    window->setWindowTitle(QStringLiteral("Ferrule Help"));
}

bool HelpViewer::Impl::LoadOrNote() {
    if (Load()) return true;
    ShowNote(QStringLiteral("Help is not available"), QStringLiteral("The help file <code>%1</code> could not be read.")
                                                          .arg(Escaped(QDir::toNativeSeparators(path))));
    return false;
}

// A click on "topic:MOV" shows the topic "MOV" and records it; web links go to the desktop's
// browser, and links of any other scheme do nothing.
void HelpViewer::Impl::Follow(const QUrl& url) {
    if (url.scheme() == QLatin1String("topic")) {
        if (LoadOrNote()) Show(url.path(), true);
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
    }
}

HelpViewer::HelpViewer(QWidget* owner) : d(std::make_unique<Impl>()) { d->owner = owner; }

// The window belongs to its Qt owner, which may outlive the viewer. It is deleted here because its
// button handlers point into the Impl about to go; if the owner went first, the pointer is null
// already.
HelpViewer::~HelpViewer() {
    if (d->window) delete d->window.data();
}

// The next Load reads the file even if the path is the same; a page on show stays until then.
void HelpViewer::setHelpFile(const QString& path) {
    d->path = path;
    d->loaded = false;
}

QString HelpViewer::helpFile() const { return d->path; }

// The window comes up before the file is read, so that a failure has a place to show its note.
bool HelpViewer::ShowContents() {
    d->EnsureWindow();
    d->Present();
    if (!d->LoadOrNote()) return false;
    return d->Show(QStringLiteral("Contents001"), true);
}

bool HelpViewer::JumpToContext(const QString& context) {
    d->EnsureWindow();
    d->Present();
    if (!d->LoadOrNote()) return false;
    return d->Show(context, true);
}

// Numbers are looked up as names: 12 finds the topic that lists "12" after "#topic".
bool HelpViewer::ShowTopicNumber(int number) { return JumpToContext(QString::number(number)); }

void HelpViewer::HelpJump(const QString& context) {
    // The contents go into the history first, so that Back leads from the topic to them. If they
    // cannot be shown, the jump is left out and their note stays.
    if (ShowContents()) JumpToContext(context);
}

void HelpViewer::setZoom(int percent) {
    if (percent == d->zoom) return;
    // The text and the buttons follow the application's font; the window's outer size scales.
    if (d->window) ResizeToZoom(d->window, d->zoom, percent);
    // Stored after the resize, which needs the old zoom as well as the new. Without a window yet,
    // the value waits here for EnsureWindow.
    d->zoom = percent;
}

QWidget* HelpViewer::window() const { return d->window; }

QString HelpViewer::currentTopic() const { return d->current; }

} // namespace ferrule
