// Context help: the keyword table, the trimming of a selection, the help file's topics (every
// context string and topic number, every link, every opcode mentioned in its instruction's topic)
// and the help viewer.

#include "workbench/HelpViewer.h"

#include "help/HelpFile.h"
#include "machine/InstructionSet.h"
#include "workbench/DataFiles.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace ferrule;

namespace {

// An unreadable file comes back as an empty string, the same as an empty file would, so the
// callers do the reporting. The file is opened without Text mode, so line ends arrive as they are
// stored.
QString HelpText() {
    QFile f(QStringLiteral(FERRULE_HELP_FILE));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Reads and parses afresh at each call and returns the topics by value. A test keeps the vector in
// a local, because what FindTopic gives back points into it.
std::vector<HelpTopic> HelpTopics() { return ParseHelpText(HelpText().toStdString()); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Keeps the order of the names, so value(0) of the result is the topic's first name.
QStringList Q(const std::vector<std::string>& list) {
    QStringList out;
    for (const auto& s : list) out.append(Q(s));
    return out;
}

// Compares the name with every name of each topic, ignoring case, and gives the first topic that
// matches, or null. The pointer is into the caller's vector: it is valid only while that vector
// lives and is not changed, so never pass a temporary and keep the result.
const HelpTopic* FindTopic(const std::vector<HelpTopic>& topics, const QString& name) {
    for (const auto& t : topics)
        for (const auto& n : t.names)
            if (Q(n).compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Collects topic names, not keywords: each key goes through KeywordTopic first, so RET is looked
// for as CALL and AL as CPU. The names are the two fixed ones, the mapped keys and the numbers 2
// to 8 written as text.
QStringList RequiredTopics() {
    QStringList names{QStringLiteral("Contents001"), QStringLiteral("Default")};
    for (const char* key : {"AL",  "CPU", ";",    "[",    "RAM",   "ADD", "AND", "CALL", "RET", "CLI", "STI", "CLO",
                            "CMP", "DB",  "DEC",  "INC",  "DIV",   "MOD", "END", "HALT", "IN",  "OUT", "INT", "IRET",
                            "JMP", "JNO", "JNS",  "JNZ",  "JO",    "JS",  "JZ",  "MOV",  "MUL", "NOP", "NOT", "OR",
                            "ORG", "POP", "PUSH", "POPF", "PUSHF", "ROL", "ROR", "SHL",  "SHR", "SUB", "XOR"})
        names.append(KeywordTopic(QString::fromLatin1(key)));
    // A numbered topic is found by its number in decimal digits, as the viewer's currentTopic
    // shows after showTopicNumber.
    for (int n = 2; n <= 8; ++n) names.append(QString::number(n));
    // Several keys share a topic: DEC and INC both give INC, for example. Without this the same
    // topic would be checked repeatedly.
    names.removeDuplicates();
    return names;
}

// Null until the viewer has a window, so a test shows something before it dereferences the result.
// The search is made at each call, and no pointer to the browser is kept between steps.
QTextBrowser* Browser(const HelpViewer& viewer) {
    return viewer.window() ? viewer.window()->findChild<QTextBrowser*>() : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it. The class has no fields: each test builds its own
// topics, folders, owner and viewer, so no test depends on another having run.
class HelpTests : public QObject {
    Q_OBJECT

private slots:
    // The column names and types must agree with the QFETCH lines in keywordTable, which look them
    // up by name at run time.
    void keywordTable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("topic");
        // The keys come in mixed case on purpose, to show that the lookup folds case, while the
        // expected topic has one exact spelling. Pairs such as "ret" and "CALL" show a keyword
        // that shares another's topic.
        const QList<QPair<QString, QString>> rows{{"AL", "CPU"},
                                                  {"bl", "CPU"},
                                                  {"Cl", "CPU"},
                                                  {"dL", "CPU"},
                                                  {"cpu", "CPU"},
                                                  {";", "Semicolon"},
                                                  {"[", "RAMADDRESS"},
                                                  {"Ram", "RAMADDRESS"},
                                                  {"add", "ADD"},
                                                  {"AND", "AND"},
                                                  {"CALL", "CALL"},
                                                  {"ret", "CALL"},
                                                  {"CLI", "CLI"},
                                                  {"sti", "CLI"},
                                                  {"CLO", "CLO"},
                                                  {"cmp", "CMP"},
                                                  {"DB", "DB"},
                                                  {"dec", "INC"},
                                                  {"INC", "INC"},
                                                  {"DIV", "DIV"},
                                                  {"mod", "DIV"},
                                                  {"End", "END"},
                                                  {"halt", "HALT"},
                                                  {"in", "IN"},
                                                  {"Out", "IN"},
                                                  {"INT", "INT"},
                                                  {"iret", "INT"},
                                                  {"JMP", "JMP"},
                                                  {"jno", "JNO"},
                                                  {"JNS", "JNS"},
                                                  {"jnz", "JNZ"},
                                                  {"JO", "JO"},
                                                  {"js", "JS"},
                                                  {"JZ", "JZ"},
                                                  {"mov", "MOV"},
                                                  {"MUL", "MUL"},
                                                  {"Nop", "NOP"},
                                                  {"NOT", "NOT"},
                                                  {"or", "OR"},
                                                  {"ORG", "ORG"},
                                                  {"pop", "PUSH"},
                                                  {"PUSH", "PUSH"},
                                                  {"popf", "PUSHF"},
                                                  {"PUSHF", "PUSHF"},
                                                  {"rol", "ROL"},
                                                  {"ROR", "ROL"},
                                                  {"shl", "SHL"},
                                                  {"shr", "SHL"},
                                                  {"SUB", "SUB"},
                                                  {"xor", "XOR"},
                                                  // Anything else, including near misses, opens "Default".
                                                  {"", "Default"},
                                                  {"]", "Default"},
                                                  {"MOV AL", "Default"},
                                                  {"MOVE", "Default"},
                                                  {"MO", "Default"},
                                                  {" MOV", "Default"},
                                                  {"[50]", "Default"},
                                                  {"IP", "Default"},
                                                  {"SP", "Default"},
                                                  {"START:", "Default"},
                                                  // Only A..Z fold: a long s or a dotless i is no S or I.
                                                  {QString::fromUtf8("\u017Fhl"), "Default"},
                                                  {QString::fromUtf8("\u0131n"), "Default"},
                                                  {QString::fromUtf8("MOV\u00A0"), "Default"}};
        // The text itself names the row in the test log; the empty one gets a readable label
        // instead.
        for (const auto& [text, topic] : rows)
            QTest::newRow(qPrintable(text.isEmpty() ? "(empty)" : text)) << text << topic;
    }
    // QCOMPARE on strings heeds case, so the answer must be spelled as in the table, whatever case
    // the key had.
    void keywordTable() {
        QFETCH(QString, text);
        QFETCH(QString, topic);
        QCOMPARE(KeywordTopic(text), topic);
    }

    // The rows fix two rules: only blanks and tabs are trimmed, and the cut to 255 characters
    // comes before the trimming, not after it.
    void trimSelection_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks and tabs around") << QStringLiteral(" \t mov\t  ") << QStringLiteral("mov");
        QTest::newRow("inside stays") << QStringLiteral("\tMOV \tAL ") << QStringLiteral("MOV \tAL");
        QTest::newRow("line break is no blank") << QStringLiteral("MOV\n") << QStringLiteral("MOV\n");
        QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
        // RET and 252 blanks make exactly 255 characters, so the X is the 256th and is dropped;
        // trimming the rest leaves RET. Trimming first would have kept the blanks, since they
        // would still lie between RET and X.
        QTest::newRow("first 255 only") << (QStringLiteral("RET") + QString(252, QLatin1Char(' ')) +
                                            QStringLiteral("X"))
                                        << QStringLiteral("RET");
        // 250 blanks and the 5 letters come to exactly 255, so the whole word is still inside the
        // limit. Leading blanks count towards it.
        QTest::newRow("cut inside a word")
            << (QString(250, QLatin1Char(' ')) + QStringLiteral("PUSHF")) << QStringLiteral("PUSHF");
        // 252 blanks leave room for 3 characters, so PUSHF is cut to PUS before the blanks go.
        QTest::newRow("cut at 255") << (QString(252, QLatin1Char(' ')) + QStringLiteral("PUSHF"))
                                    << QStringLiteral("PUS");
    }
    void trimSelection() {
        QFETCH(QString, selected);
        QFETCH(QString, trimmed);
        QCOMPARE(TrimSelection(selected), trimmed);
    }

    // The extension of the program's name gives way to .HLP, or .HLP is added where there is none.
    // The last case has a dot in the folder name only: it must not be taken for an extension, or
    // the result would be /opt/v1.HLP.
    void helpFileName() {
        QCOMPARE(HelpFileNameFor(QStringLiteral("/opt/lab/bin/ferrule")), QStringLiteral("/opt/lab/bin/ferrule.HLP"));
        QCOMPARE(HelpFileNameFor(QStringLiteral("/opt/v1.2/Ferrule.exe")), QStringLiteral("/opt/v1.2/Ferrule.HLP"));
        QCOMPARE(HelpFileNameFor(QStringLiteral("/opt/v1.2/ferrule")), QStringLiteral("/opt/v1.2/ferrule.HLP"));
    }

    // An installed program lies in bin/ with its files in ../share/ferrule/; a built one has them
    // beside it. Beside wins; a missing help file stays the name beside the program.
    void helpFileAndExamplesBesideTheProgramThenInShare_data() {
        // Each row describes a small tree to build and the two answers expected from it. The help
        // and examples lookups are judged separately, so one row can find neither, either or both.
        QTest::addColumn<QStringList>("made"); // files, and folders ending in '/', under the root
        QTest::addColumn<QString>("help");     // FindHelpFile's answer, relative to the root
        QTest::addColumn<QString>("examples"); // FindExamplesFolder's answer; empty: none
        QTest::newRow("nothing") << QStringList{} << "bin/ferrule.HLP"
                                 << "";
        QTest::newRow("build tree") << QStringList{"bin/ferrule.HLP", "bin/examples/"} << "bin/ferrule.HLP"
                                    << "bin/examples";
        QTest::newRow("installed") << QStringList{"share/ferrule/ferrule.HLP", "share/ferrule/examples/"}
                                   << "share/ferrule/ferrule.HLP"
                                   << "share/ferrule/examples";
        QTest::newRow("both: beside wins")
            << QStringList{"bin/ferrule.HLP", "bin/examples/", "share/ferrule/ferrule.HLP", "share/ferrule/examples/"}
            << "bin/ferrule.HLP"
            << "bin/examples";
        // The trailing slash turns ferrule.HLP into a folder, and its absence turns examples into
        // a file. Both names exist beside the program but are of the wrong kind, so the search
        // must go on to share.
        QTest::newRow("a folder is no help file, a file no examples folder")
            << QStringList{"bin/ferrule.HLP/", "bin/examples", "share/ferrule/ferrule.HLP", "share/ferrule/examples/"}
            << "share/ferrule/ferrule.HLP"
            << "share/ferrule/examples";
        QTest::newRow("another program's files are not ours")
            << QStringList{"share/ferrule/other.HLP", "share/examples/"} << "bin/ferrule.HLP"
            << "";
    }
    // Builds the row's tree in a temporary folder, then asks both lookups about a program in its
    // bin folder. The folder and its contents are removed when root goes out of scope.
    void helpFileAndExamplesBesideTheProgramThenInShare() {
        QFETCH(QStringList, made);
        QFETCH(QString, help);
        QFETCH(QString, examples);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir dir(root.path());
        // Made for each row, even where nothing is put in it, because the program is taken to lie
        // there.
        QVERIFY(dir.mkpath(QStringLiteral("bin")));
        for (const QString& name : made) {
            if (name.endsWith(u'/')) {
                QVERIFY(dir.mkpath(name));
            } else {
                // Opening a file for writing does not create missing folders, so the parent comes
                // first. mkpath also succeeds where the folder exists already, as bin does.
                QVERIFY(dir.mkpath(QFileInfo(name).path()));
                QFile f(dir.filePath(name));
                // Opening for writing is enough to create the file; it stays empty, since only its
                // presence and kind matter here.
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        // No such file is created: the lookups get only the program's path and work out the places
        // from it.
        const QString exe = dir.filePath(QStringLiteral("bin/ferrule"));
        // The paths are compared as strings, so a result in share must be written as
        // root/share/ferrule/ferrule.HLP, with no "bin/.." left in it.
        QCOMPARE(FindHelpFile(exe), dir.filePath(help));
        // An empty expectation needs its own branch, because joining an empty name to the root
        // would not give an empty string.
        QCOMPARE(FindExamplesFolder(exe), examples.isEmpty() ? QString() : dir.filePath(examples));
    }

    void everyContextStringAndTopicNumberHasATopic() {
        const auto topics = HelpTopics();
        // Stops here with the file's path in the message if nothing could be parsed, rather than
        // at the first topic looked for.
        QVERIFY2(!topics.empty(), FERRULE_HELP_FILE);
        for (const QString& name : RequiredTopics()) {
            const HelpTopic* t = FindTopic(topics, name);
            // A failed QVERIFY2 returns from the test, so the next line can dereference t.
            QVERIFY2(t, qPrintable(name));
            // A title alone is not enough: the body must have more than 80 characters once the
            // white space at its ends is gone, so a stub topic fails.
            QVERIFY2(!t->title.empty() && Q(t->body).trimmed().size() > 80, qPrintable(name));
        }
    }

    // Three passes over the same topics: names first, then links, then the contents. Comparison
    // ignores case throughout the name and link checks, as FindTopic does.
    void namesAreUniqueLinksResolveAndTheContentsReachEveryTopic() {
        const auto topics = HelpTopics();
        QStringList seen;
        for (const auto& t : topics)
            for (const QString& n : Q(t.names)) {
                // FindTopic stops at the first match, so a second topic with the same name in
                // another case could not be reached by it. A name repeated within one topic fails
                // as well.
                QVERIFY2(!seen.contains(n, Qt::CaseInsensitive), qPrintable("twice: " + n));
                seen.append(n);
            }
        for (const auto& t : topics)
            for (const QString& link : Q(HelpLinks(t.body)))
                QVERIFY2(FindTopic(topics, link), qPrintable(Q(t.names).value(0) + " links to missing " + link));
        const HelpTopic* contents = FindTopic(topics, QStringLiteral("Contents001"));
        QVERIFY(contents);
        const QStringList fromContents = Q(HelpLinks(contents->body));
        // The contents must link to each other topic directly; being reachable through a third
        // topic does not count. A link to any one of a topic's names is enough.
        for (const auto& t : topics) {
            if (Q(t.names).contains(QStringLiteral("Contents001"))) continue;
            bool linked = false;
            for (const QString& n : Q(t.names)) linked = linked || fromContents.contains(n, Qt::CaseInsensitive);
            QVERIFY2(linked, qPrintable("not in the contents: " + Q(t.names).value(0)));
        }
    }

    // Each opcode of the instruction set is named, as two hexadecimal digits, in its mnemonic's topic.
    void everyOpcodeIsInItsInstructionsTopic() {
        const auto topics = HelpTopics();
        for (const auto& op : kOpcodes) {
            // Built from pointer and length, so the mnemonic's characters need no terminating
            // zero.
            const QString mnemonic = QString::fromLatin1(op.mnemonic.data(), qsizetype(op.mnemonic.size()));
            // Goes through the keyword table as a user's request would, so the opcode of IRET is
            // looked for in the INT topic.
            const HelpTopic* t = FindTopic(topics, KeywordTopic(mnemonic));
            QVERIFY2(t, qPrintable(mnemonic));
            // Two digits, padded with a zero and in capitals: a code of 10 becomes "0A", and 208
            // becomes "D0".
            const QString hex = QStringLiteral("%1").arg(op.code, 2, 16, QLatin1Char('0')).toUpper();
            // The word boundaries on both sides keep "D0" from being found inside a longer run
            // such as "1D0". The match heeds case, so the topic must write its opcodes in
            // capitals.
            QVERIFY2(Q(t->body).contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(hex))),
                     qPrintable(mnemonic + " topic lacks " + hex));
        }
    }

    // Compares the whole decoded text of the built copy with the source help file, so a stale copy
    // fails as well as a missing one.
    void buildPutsTheHelpFileBesideTheExecutable() {
        QFile built(QStringLiteral(FERRULE_BUILT_HELP_FILE));
        QVERIFY2(built.open(QIODevice::ReadOnly), FERRULE_BUILT_HELP_FILE);
        QCOMPARE(QString::fromUtf8(built.readAll()), HelpText());
    }

    // One viewer goes through the steps in order, and later steps rely on the page left by earlier
    // ones: Back at the end expects CALL because helpJump had just shown it.
    void viewerShowsContentsTopicsNumbersAndFollowsLinks() {
        QWidget owner;
        HelpViewer viewer(&owner);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        QCOMPARE(viewer.helpFile(), QStringLiteral(FERRULE_HELP_FILE));
        QVERIFY(viewer.showContents());
        QVERIFY(viewer.window() && viewer.window()->isVisible());
        QCOMPARE(viewer.currentTopic(), QStringLiteral("Contents001"));
        // Asked for in small letters, but currentTopic then gives the name as MOV, not the text of
        // the request.
        QVERIFY(viewer.jumpToContext(QStringLiteral("mov")));
        QCOMPARE(viewer.currentTopic(), QStringLiteral("MOV"));
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("D0")));
        for (int n = 2; n <= 8; ++n) {
            QVERIFY(viewer.showTopicNumber(n));
            QCOMPARE(viewer.currentTopic(), QString::number(n));
        }
        viewer.helpJump(KeywordTopic(QStringLiteral("RET")));
        QCOMPARE(viewer.currentTopic(), QStringLiteral("CALL"));

        // A link in the text leads to its topic; Back returns.
        emit Browser(viewer)->anchorClicked(QUrl(QStringLiteral("topic:PUSH")));
        QCOMPARE(viewer.currentTopic(), QStringLiteral("PUSH"));
        QPushButton* back = nullptr;
        // The button is found by its label, in which text() keeps the ampersand of the shortcut. A
        // changed label would leave back null, which the check before the click catches.
        for (auto* b : viewer.window()->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Back")) back = b;
        QVERIFY(back && back->isEnabled());
        back->click();
        QCOMPARE(viewer.currentTopic(), QStringLiteral("CALL"));

        // The rendered links of the contents are real anchors to topics.
        QVERIFY(viewer.showContents());
        QVERIFY(Browser(viewer)->toHtml().contains(QStringLiteral("topic:MOV")));
    }

    // Back and Forward walk the pages shown; a topic asked for under another case is the same page, and a
    // note is no page: the topic shown before it comes again, and the page after it stays ahead.
    void backAndForwardWalkThePagesShown() {
        QWidget owner;
        HelpViewer viewer(&owner);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        QVERIFY(viewer.showContents());
        QPushButton* back = nullptr;
        QPushButton* forward = nullptr;
        for (auto* b : viewer.window()->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("&Back")) back = b;
            if (b->text() == QStringLiteral("&Forward")) forward = b;
        }
        QVERIFY(back && forward);
        // With a single page shown there is nothing on either side of it.
        QVERIFY(!back->isEnabled() && !forward->isEnabled());
        QVERIFY(viewer.jumpToContext(QStringLiteral("MOV")));
        // Must add no page: if it did, the single Back below would land on MOV again and not on
        // the contents.
        QVERIFY(viewer.jumpToContext(QStringLiteral("mov")));
        back->click();
        QCOMPARE(viewer.currentTopic(), QStringLiteral("Contents001"));
        QVERIFY(!back->isEnabled() && forward->isEnabled());
        // The request fails and the title loses its topic part, but MOV must stay ahead in the
        // history.
        QVERIFY(!viewer.jumpToContext(QStringLiteral("NoSuchTopic")));
        QCOMPARE(viewer.window()->windowTitle(), QStringLiteral("Ferrule Help"));
        // Asks for the page the viewer already stood on before the note. It must be drawn again,
        // since the note has replaced its text, yet not count as a new page, or MOV would be
        // dropped from the pages ahead.
        QVERIFY(viewer.jumpToContext(QStringLiteral("Contents001")));
        QCOMPARE(viewer.currentTopic(), QStringLiteral("Contents001"));
        QVERIFY(!Browser(viewer)->toPlainText().contains(QStringLiteral("NoSuchTopic")));
        QCOMPARE(viewer.window()->windowTitle(), QStringLiteral("Ferrule Help - Contents"));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(viewer.currentTopic(), QStringLiteral("MOV"));
        QVERIFY(back->isEnabled() && !forward->isEnabled());
        // A new topic after going back drops the pages ahead.
        back->click();
        // The viewer stands on the contents with MOV ahead, so HALT takes MOV's place and the
        // history becomes the contents and HALT.
        QVERIFY(viewer.jumpToContext(QStringLiteral("HALT")));
        QVERIFY(!forward->isEnabled());
        back->click();
        QCOMPARE(viewer.currentTopic(), QStringLiteral("Contents001"));
    }

    // In each failing case the call returns false or makes no jump, the topic name is empty and
    // the window still opens with an explanation. The same viewer is given three help files in
    // turn, so setHelpFile must replace what was read before.
    void missingTopicOrFileGivesANoteInTheViewer() {
        QWidget owner;
        HelpViewer viewer(&owner);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        // The first request in this viewer, so there is no earlier page whose name currentTopic
        // could give.
        QVERIFY(!viewer.jumpToContext(QStringLiteral("NoSuchTopic")));
        QCOMPARE(viewer.currentTopic(), QString());
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("NoSuchTopic")));
        QVERIFY(!viewer.showTopicNumber(99));

        QTemporaryDir dir;
        // The folder exists and the file does not, so the reading itself is what fails.
        viewer.setHelpFile(dir.filePath(QStringLiteral("missing.HLP")));
        QVERIFY(!viewer.showContents());
        QVERIFY(viewer.window()->isVisible());
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("could not be read")));
        viewer.helpJump(QStringLiteral("MOV")); // the contents fail, so there is no jump
        QCOMPARE(viewer.currentTopic(), QString());
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("could not be read")));

        // A help file with no contents topic: the contents request fails, the jump is not made.
        QFile f(dir.filePath(QStringLiteral("small.HLP")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#topic MOV\n#title MOV\nmoves\n");
        // Closing writes out what QFile still holds in its buffer. Without it the viewer could
        // find the file empty or cut short.
        f.close();
        viewer.setHelpFile(f.fileName());
        // helpJump shows the contents first and goes on to the topic only if that worked. The file
        // does have MOV, as the direct jumpToContext below shows, so only the absent contents stop
        // it.
        viewer.helpJump(QStringLiteral("MOV"));
        QCOMPARE(viewer.currentTopic(), QString());
        QVERIFY(viewer.jumpToContext(QStringLiteral("MOV")));
    }

    void viewerTitleNamesTheTopicOnce() {
        QWidget owner;
        HelpViewer viewer(&owner);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        QVERIFY(viewer.showContents());
        QCOMPARE(viewer.window()->windowTitle(), QStringLiteral("Ferrule Help - Contents"));
        QVERIFY(viewer.jumpToContext(QStringLiteral("MOV")));
        const QString title = viewer.window()->windowTitle();
        // The wording of the MOV title is left to the help file; what is fixed is the prefix, and
        // that "Help" does not occur a second time.
        QVERIFY2(title.startsWith(QStringLiteral("Ferrule Help - ")) && title.count(QStringLiteral("Help")) == 1,
                 qPrintable(title));
    }

    // Frames on the offscreen screen of 800 by 800. The viewer's client is 680 by 600; a width or height
    // of 0 stands for the whole viewer with its frame. Where neither side has room for all of it, it is
    // as wide as the roomier side.
    void viewerOpensBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("opened");
        QTest::addColumn<bool>("atTheLeft");
        // The owner ends at x = 100, which leaves 700 at the right, enough for a client of 680
        // with a narrow frame.
        QTest::newRow("right, where it fits") << QRect(0, 0, 100, 300) << QRect(100, 0, 0, 0) << false;
        // 500 remain at the right and none at the left, so the viewer keeps its full height but is
        // narrowed to 500.
        QTest::newRow("right, narrowed to the room") << QRect(0, 0, 300, 300) << QRect(300, 0, 500, 0) << false;
        // Nothing remains at the right and 700 at the left. The x of 700 is only a filler: with
        // atTheLeft set, the test works out the real one from the viewer's full width.
        QTest::newRow("left, where it fits") << QRect(700, 40, 100, 300) << QRect(700, 40, 0, 0) << true;
        // The left has 400 and the right 100. atTheLeft is false because the width is known here,
        // so the x of 0 can be given outright.
        QTest::newRow("left, narrowed: more room there") << QRect(400, 0, 300, 300) << QRect(0, 0, 400, 0) << false;
        // From y = 500 only 300 remain below, too little for the full height. A top of -1 marks a
        // value worked out once the frame is known.
        QTest::newRow("low: moved up onto the screen") << QRect(0, 500, 100, 300) << QRect(100, -1, 0, 0) << false;
    }
    void viewerOpensBesideTheMainWindow() {
        QFETCH(QRect, owner);
        QFETCH(QRect, opened);
        QFETCH(bool, atTheLeft);
        QWidget main;
        // The frame's size is known only for a window that has been shown, so this comes before
        // the measuring.
        main.show();
        const QSize share = main.frameGeometry().size() - main.size();
        // resize sets the client area while the row gives the whole frame, so the frame's share is
        // taken off. move, in contrast, places the frame's corner.
        main.resize(owner.size() - share);
        main.move(owner.topLeft());
        // Makes sure the owner really lies where the row says; otherwise a wrong place for the
        // viewer would prove nothing.
        QCOMPARE(main.frameGeometry(), owner);
        HelpViewer viewer(&main);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        viewer.showContents();
        // Takes the viewer's frame to be as thick as the main window's.
        const QSize whole = QSize(680, 600) + share;
        // QFETCH made local copies, so the placeholders can be filled in here. Sizes come before
        // positions, because the left edge and the top below are worked out from them.
        if (opened.width() == 0) opened.setWidth(whole.width());
        if (opened.height() == 0) opened.setHeight(whole.height());
        if (atTheLeft) opened.moveLeft(owner.left() - opened.width());
        if (opened.top() == -1) opened.moveTop(800 - opened.height()); // its bottom at the screen's
        QCOMPARE(viewer.window()->frameGeometry(), opened);
        // Moved while open, it stays where the user put it; closed and opened again, it comes beside.
        viewer.window()->move(5, 5);
        // Shows another topic in a window that is already open, which must not place it again.
        viewer.helpJump(QStringLiteral("MOV"));
        QCOMPARE(viewer.window()->pos(), QPoint(5, 5));
        viewer.window()->close();
        viewer.showContents();
        // Only the corner is compared this time, not the size.
        QCOMPARE(viewer.window()->frameGeometry().topLeft(), opened.topLeft());
    }

    void viewerDiesWithItsOwner() {
        // On the heap so that it can be deleted while the viewer object on the stack lives on; the
        // other tests declare the owner first, so there the viewer goes first.
        auto* owner = new QWidget;
        HelpViewer viewer(owner);
        viewer.setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        viewer.showContents();
        delete owner;
        // The window goes with its owner, and the viewer must then answer null, not a pointer to
        // the deleted window.
        QCOMPARE(viewer.window(), nullptr);
    }
};

// Supplies main with an application object, which the widgets in these tests need. The .moc file
// is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(HelpTests)
#include "HelpTests.moc"
