// Context help: the trimming of a selection, and the help viewer, a window with a text browser
// over the topics of the ".HLP" file. The browser keeps the Back and Forward history itself: a topic
// is the page at "topic:NAME", which TopicBrowser::loadResource renders from the file's topics.

#include "workbench/HelpViewer.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/common/DeviceWindow.h"
#include "devices/common/ZoomLayout.h"
#include "files/WholeFile.h"
#include "help/HelpFile.h"
#include "settings/WindowPlacement.h"

namespace ferrule {

namespace {

QString Escaped(const QString& s) { return s.toHtmlEscaped(); }

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The page of a topic: its first name, so that "mov" and "MOV" are one page in the history.
QUrl TopicUrl(const std::string& name) {
    QUrl url;
    url.setScheme(QStringLiteral("topic"));
    url.setPath(FromUtf8(name));
    return url;
}

// A text browser whose "topic:NAME" pages come from the help file's topics.
class TopicBrowser : public QTextBrowser {
public:
    TopicBrowser(QWidget* parent, std::function<QString(const QString&)> page)
        : QTextBrowser(parent), page_(std::move(page)) {}

    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == QLatin1String("topic")) return page_(name.path());
        return QTextBrowser::loadResource(type, name);
    }

private:
    std::function<QString(const QString&)> page_;
};

WindowPlace PlaceOf(const QRect& r) { return {r.top(), r.left(), r.width(), r.height()}; }

// The viewer's client size when it first opens, and the least it is narrowed to so as to fit beside
// the main window.
constexpr QSize kViewerSize{680, 600};
constexpr QSize kViewerMinimum{320, 240};

} // namespace

QString KeywordTopic(const QString& trimmed) {
    const QByteArray text = trimmed.toUtf8();
    const std::string_view topic = KeywordTopicOf(std::string_view(text.constData(), size_t(text.size())));
    return QString::fromLatin1(topic.data(), qsizetype(topic.size()));
}

QString TrimSelection(const QString& selected) {
    QString s = selected.left(255);
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype end = s.size();
    while (end > 0 && isBlank(s.at(end - 1))) --end;
    qsizetype start = 0;
    while (start < end && isBlank(s.at(start))) ++start;
    return s.mid(start, end - start);
}

QString HelpFileNameFor(const QString& executablePath) {
    const QFileInfo info(executablePath);
    const QString suffix = info.suffix();
    QString base = executablePath;
    if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
    return base + QStringLiteral(".HLP");
}

struct HelpViewer::Impl {
    QWidget* owner = nullptr;
    QString path;
    QPointer<QWidget> window;
    QTextBrowser* browser = nullptr;

    // The file as last read, and the state it was read in, so that an edited file is read again.
    std::vector<HelpTopic> topics;
    QString loadedPath;
    QDateTime loadedTime;
    qint64 loadedSize = -1;
    bool loaded = false;

    QString current;
    int zoom = 100; // its text, buttons and sizes times the factor

    bool load();
    bool loadOrNote(); // a note in the viewer when the file cannot be read
    const HelpTopic* find(const QString& name) const;
    void ensureWindow();
    void placeBesideOwner();
    void present();
    bool show(const QString& name);
    QString page(const QString& name);
    QString noteHtml(const QString& heading, const QString& text);
    void showNote(const QString& heading, const QString& text);
    void follow(const QUrl& url);
};

bool HelpViewer::Impl::load() {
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
    topics = ParseHelpText(read.bytes);
    loaded = true;
    loadedPath = path;
    loadedTime = info.lastModified();
    loadedSize = info.size();
    return true;
}

const HelpTopic* HelpViewer::Impl::find(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    return FindHelpTopic(topics, std::string_view(utf8.constData(), size_t(utf8.size())));
}

void HelpViewer::Impl::ensureWindow() {
    if (window) return;
    window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(QStringLiteral("Ferrule Help"));
    window->resize(Zoomed(kViewerSize, zoom));
    auto* layout = new QVBoxLayout(window);
    auto* buttons = new QHBoxLayout;
    auto* contents = new QPushButton(QStringLiteral("&Contents"), window);
    auto* backButton = new QPushButton(QStringLiteral("&Back"), window);
    auto* forwardButton = new QPushButton(QStringLiteral("&Forward"), window);
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);
    buttons->addWidget(contents);
    buttons->addWidget(backButton);
    buttons->addWidget(forwardButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    browser = new TopicBrowser(window, [this](const QString& name) { return page(name); });
    browser->setOpenLinks(false);
    browser->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: x-large; color: #1a3c78; }"
                       "h2 { font-size: large; color: #1a3c78; }"
                       "pre { background-color: #f2f2ea; font-family: 'Courier New', monospace; }"
                       "code { font-family: 'Courier New', monospace; color: #6a1a1a; }"
                       "th { background-color: #dde4f0; text-align: left; }"
                       "td, th { padding: 2px 6px; }"
                       ".note { color: #7a1a1a; }"));
    layout->addWidget(browser);
    QObject::connect(browser, &QTextBrowser::anchorClicked, window, [this](const QUrl& url) { follow(url); });
    QObject::connect(browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forwardButton, &QPushButton::setEnabled);
    QObject::connect(contents, &QPushButton::clicked, window, [this] {
        if (load()) show(QStringLiteral("Contents001"));
    });
    QObject::connect(backButton, &QPushButton::clicked, window, [this] {
        if (load()) browser->backward();
    });
    QObject::connect(forwardButton, &QPushButton::clicked, window, [this] {
        if (load()) browser->forward();
    });
}

// Right of the main window, top edges level, or left of it when there is no room on its screen; where
// neither side has room for the whole viewer, it is narrowed to the roomier side.
void HelpViewer::Impl::placeBesideOwner() {
    if (!owner || !owner->screen()) return;
    // Until the viewer has been framed once, the main window's frame is the best guess of its own.
    const QSize share = FrameExtra(window).isNull() ? FrameExtra(owner) : FrameExtra(window);
    const QSize outer = window->size() + share; // as the user last left it
    const QSize minimum = Zoomed(kViewerMinimum, zoom) + share;
    const WindowPlace at =
        BesideOwner(PlaceOf(owner->frameGeometry()), {outer.width(), outer.height()},
                    {minimum.width(), minimum.height()}, PlaceOf(owner->screen()->availableGeometry()));
    window->resize(at.width - share.width(), at.height - share.height());
    window->move(at.left, at.top);
}

void HelpViewer::Impl::present() {
    if (!window->isVisible()) placeBesideOwner(); // a viewer already open stays where the user put it
    window->show();
    window->raise();
    window->activateWindow();
}

// The page of a topic, for the browser: the topic with its links, or a note when the file no longer
// has it. The window's title names the topic shown.
QString HelpViewer::Impl::page(const QString& name) {
    const HelpTopic* topic = find(name);
    if (!topic) {
        current.clear();
        window->setWindowTitle(QStringLiteral("Ferrule Help"));
        return noteHtml(QStringLiteral("Topic not found"),
                        QStringLiteral("The help file <code>%1</code> has no topic <b>%2</b>.")
                            .arg(Escaped(QDir::toNativeSeparators(path)), Escaped(name)));
    }
    current = topic->names.empty() ? QString() : FromUtf8(topic->names.front());
    window->setWindowTitle(QStringLiteral("Ferrule Help - ") +
                           (topic->title.empty() ? current : FromUtf8(topic->title)));
    return FromUtf8(HelpTopicHtml(topics, *topic));
}

// Shows the topic as a new page of the history (the browser keeps no page twice in a row); a topic
// the file lacks gives a note, which is no page of the history.
bool HelpViewer::Impl::show(const QString& name) {
    const HelpTopic* topic = find(name);
    if (!topic) {
        showNote(QStringLiteral("Topic not found"),
                 QStringLiteral("The help file <code>%1</code> has no topic <b>%2</b>.")
                     .arg(Escaped(QDir::toNativeSeparators(path)), Escaped(name)));
        return false;
    }
    const QUrl url = TopicUrl(topic->names.front());
    // After a note the browser still holds the page it showed before: load it again.
    if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url, QTextDocument::HtmlResource);
    return true;
}

QString HelpViewer::Impl::noteHtml(const QString& heading, const QString& text) {
    return QStringLiteral("<html><body><h1>%1</h1><p class=\"note\">%2</p>%3</body></html>")
        .arg(Escaped(heading), text,
             loaded && find(QStringLiteral("Contents001"))
                 ? QStringLiteral("<p><a href=\"topic:Contents001\">Contents</a></p>")
                 : QString());
}

void HelpViewer::Impl::showNote(const QString& heading, const QString& text) {
    current.clear();
    browser->setHtml(noteHtml(heading, text));
    window->setWindowTitle(QStringLiteral("Ferrule Help"));
}

bool HelpViewer::Impl::loadOrNote() {
    if (load()) return true;
    showNote(QStringLiteral("Help is not available"), QStringLiteral("The help file <code>%1</code> could not be read.")
                                                          .arg(Escaped(QDir::toNativeSeparators(path))));
    return false;
}

void HelpViewer::Impl::follow(const QUrl& url) {
    if (url.scheme() == QLatin1String("topic")) {
        if (loadOrNote()) show(url.path());
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
    }
}

HelpViewer::HelpViewer(QWidget* owner) : d(std::make_unique<Impl>()) { d->owner = owner; }

HelpViewer::~HelpViewer() {
    if (d->window) delete d->window.data();
}

void HelpViewer::setHelpFile(const QString& path) {
    d->path = path;
    d->loaded = false;
}

QString HelpViewer::helpFile() const { return d->path; }

bool HelpViewer::showContents() { return jumpToContext(QStringLiteral("Contents001")); }

bool HelpViewer::jumpToContext(const QString& context) {
    d->ensureWindow();
    d->present();
    if (!d->loadOrNote()) return false;
    return d->show(context);
}

bool HelpViewer::showTopicNumber(int number) { return jumpToContext(QString::number(number)); }

void HelpViewer::helpJump(const QString& context) {
    if (showContents()) jumpToContext(context);
}

void HelpViewer::setZoom(int percent) {
    if (percent == d->zoom) return;
    // The text and the buttons follow the application's font; the window's outer size scales.
    if (d->window) ResizeToZoom(d->window, d->zoom, percent);
    d->zoom = percent;
}

QWidget* HelpViewer::window() const { return d->window; }

QString HelpViewer::currentTopic() const { return d->current; }

} // namespace ferrule
