// Printing: the lines of a text, the page arithmetic, the header, and whole print commands into PDF
// files (one file per print job), read back with pdftotext.

#include "workbench/Dialogs.h"
#include "workbench/Printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ferrule;

namespace {

// Answers the dialogs: the print dialog sends the jobs to PDF files in a directory; question boxes
// take their answers from a list.
class FakeDialogs : public Dialogs {
public:
    // To be set before PrintText is called, since printDialog() hands it to the printer as the
    // name of the output file.
    QString pdfPath;
    // False plays a cancelled dialog. The printer is pointed at the PDF file even then, so a print
    // that ignored the cancel would leave a file for the test to find.
    bool acceptPrint = true;
    // Used up from the front, one for each message box; once the list is empty, a box is answered
    // with Ok.
    QList<BoxAnswer> answers;
    QStringList messages;
    // Grows together with messages, so the same index in both describes one box.
    QList<BoxKind> kinds;
    int printDialogs = 0;

    BoxAnswer message(QWidget*, BoxKind kind, const QString& text, BoxButtons) override {
        messages.append(text);
        kinds.append(kind);
        return answers.isEmpty() ? BoxAnswer::Ok : answers.takeFirst();
    }
    QString openFileName(QWidget*, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&) override { return {}; }
    QString openLabFileName(QWidget*, const QString&) override { return {}; }
    // The printer comes by reference, so the format and file name set here are what the caller
    // then prints with.
    bool printDialog(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return acceptPrint;
    }
    bool printSetupDialog(QWidget*, QPrinter&) override { return true; }
};

// Every line ends in a break, the last one too. PrintLines adds no line for a final break, so
// Numbered(50) is exactly 50 lines, one full page.
QString Numbered(int count) {
    QString text;
    for (int i = 1; i <= count; ++i) text += QStringLiteral("line %1\n").arg(i);
    return text;
}

QFont EditorFont() {
    QFont f(QStringLiteral("Courier New"), 10);
    // Where Courier New is not installed, the hint asks Qt for another typewriter font.
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QString PdfText(const QString& file) {
    QProcess p;
    // The layout option keeps the text in its printed arrangement, which the tests on header and
    // line positions rely on; the last argument sends the result to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A tool that does not start, takes over 20 seconds or reports an error gives an empty string,
    // which then fails the caller's check of the text.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(20000)) return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    // Gives -1 when no page count can be read, which no expected count equals.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// pdftotext rebuilds blanks from glyph positions, so the four blanks of a header may come back as
// five; the header text itself is compared exactly in pageArithmeticAndHeader.
QRegularExpression HeaderPattern(int page, const QString& title) {
    // The title is escaped because names such as LIGHTS.ASM hold a dot, which would otherwise
    // match any character. With the multiline option ^ and $ also match at line breaks, so the
    // pattern serves for a single line as well as for the text of a whole page.
    return QRegularExpression(
        QStringLiteral("^\\s*Page %1 {4,5}%2\\s*$").arg(page).arg(QRegularExpression::escape(title)),
        QRegularExpression::MultilineOption);
}

} // namespace

// The tests share one directory, and init() empties it before each of them, so JobFiles() lists
// what the current test has printed and nothing older.
class PrintingTests : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QStringList JobFiles() const {
        // Sorted by name, "job-2.pdf" comes before "job.pdf", because the hyphen sorts before the
        // dot. The expected lists are written in that order.
        return QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    void Clear() {
        for (const QString& f : JobFiles()) QFile::remove(dir.filePath(f));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // A skip in initTestCase passes over all the tests of the class, so a machine without the
        // tool reports them as skipped, not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed pages");
    }
    // Runs before each data row too; without it the files of one row would be counted in the next.
    void init() { Clear(); }

    void printLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line, no break") << QStringLiteral("MOV AL,1") << QStringList{"MOV AL,1"};
        QTest::newRow("final break adds no line") << QStringLiteral("NOP\nEND\n") << QStringList{"NOP", "END"};
        // The second break ends an empty second line, so there are two lines, not one and not
        // three.
        QTest::newRow("empty line before final break") << QStringLiteral("NOP\n\n") << QStringList{"NOP", ""};
        QTest::newRow("break only") << QStringLiteral("\n") << QStringList{""};
        QTest::newRow("CR LF") << QStringLiteral("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("TABs stay") << QStringLiteral("00\tD0 00 01\tMOV") << QStringList{"00\tD0 00 01\tMOV"};
    }
    void printLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(PrintLines(text), lines);
    }

    void pageArithmeticAndHeader() {
        // Fifty lines make a page and a begun page counts in full: 50 lines need one page, 51 need
        // two. No lines need no page at all.
        QCOMPARE(PageCount(0), 0);
        QCOMPARE(PageCount(1), 1);
        QCOMPARE(PageCount(50), 1);
        QCOMPARE(PageCount(51), 2);
        QCOMPARE(PageCount(100), 2);
        QCOMPARE(PageCount(101), 3);
        // The header counts pages from 1, whereas PrintMemoPage takes a page index from 0.
        QCOMPARE(PageHeader(3, QStringLiteral("Untitled")), QStringLiteral("Page 3    Untitled"));
        QCOMPARE(PageHeader(1, QStringLiteral("/home/ann/LIGHTS.ASM")),
                 QStringLiteral("Page 1    /home/ann/LIGHTS.ASM"));
    }

    void onePrintJobPerPage_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("lastLineOfLastPage");
        QTest::newRow("50 lines") << 50 << QStringList{"job.pdf"} << QStringLiteral("line 50");
        // The first page gets the chosen name and later pages a number before the suffix, so 51
        // lines give job.pdf with 50 lines and job-2.pdf with one.
        QTest::newRow("51 lines") << 51 << QStringList{"job-2.pdf", "job.pdf"} << QStringLiteral("line 51");
        // An exact multiple of 50 must not bring an empty third page.
        QTest::newRow("100 lines") << 100 << QStringList{"job-2.pdf", "job.pdf"} << QStringLiteral("line 100");
    }
    void onePrintJobPerPage() {
        QFETCH(int, lineCount);
        QFETCH(QStringList, files);
        QFETCH(QString, lastLineOfLastPage);
        FakeDialogs dialogs;
        dialogs.pdfPath = dir.filePath(QStringLiteral("job.pdf"));
        QPrinter printer;
        // The last argument turns the pause between pages off, so no box may appear, as the next
        // check confirms.
        PrintText(nullptr, dialogs, printer, Numbered(lineCount), EditorFont(), QStringLiteral("Untitled"), false);
        QCOMPARE(dialogs.messages, QStringList());
        QCOMPARE(JobFiles(), files);
        QCOMPARE(printer.outputFileName(), dialogs.pdfPath); // the chosen file name is kept for the next print

        const int pages = files.size();
        for (int page = 1; page <= pages; ++page) {
            const QString file =
                dir.filePath(page == 1 ? QStringLiteral("job.pdf") : QStringLiteral("job-%1.pdf").arg(page));
            QCOMPARE(PdfPages(file), 1);
            const QStringList printed = PdfText(file).split(QLatin1Char('\n'));
            // Header, three empty lines, then the page's lines from the first.
            QVERIFY2(printed.size() > 5, qPrintable(printed.join('|')));
            QVERIFY2(HeaderPattern(page, QStringLiteral("Untitled")).match(printed.at(0)).hasMatch(),
                     qPrintable(printed.at(0)));
            QCOMPARE(printed.at(1).trimmed(), QString());
            QCOMPARE(printed.at(2).trimmed(), QString());
            QCOMPARE(printed.at(3).trimmed(), QString());
            // The first line of page 2 is (2 - 1) * 50 + 1 = 51.
            QCOMPARE(printed.at(4).trimmed(), QStringLiteral("line %1").arg((page - 1) * 50 + 1));
            const QString all = printed.join(QLatin1Char('\n'));
            // With 51 lines, page 1 ends at min(50, 51) = 50 and page 2 at min(100, 51) = 51.
            const int lastOnPage = std::min(page * 50, lineCount);
            QVERIFY(all.contains(QStringLiteral("line %1\n").arg(lastOnPage)));
            QVERIFY(!all.contains(QStringLiteral("line %1\n").arg(lastOnPage + 1)));
            if (page == pages) QVERIFY(all.contains(lastLineOfLastPage));
        }
    }

    void listFileTabsBecomeColumns() {
        FakeDialogs dialogs;
        dialogs.pdfPath = dir.filePath(QStringLiteral("list.pdf"));
        QPrinter printer;
        // PrintLines leaves TABs in the text, so it is the printed page that has to turn them into
        // columns.
        PrintText(nullptr, dialogs, printer, QStringLiteral("00\tD0 00 01\tMOV\tAL,01\n"), EditorFont(),
                  QStringLiteral("LIGHTS.ASM"), false);
        const QString text = PdfText(dialogs.pdfPath);
        QVERIFY2(HeaderPattern(1, QStringLiteral("LIGHTS.ASM")).match(text).hasMatch(), qPrintable(text));
        // The width of the gaps depends on the font and on how pdftotext rebuilds blanks, so only
        // the order of the columns and some space between them are checked.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("00\\s+D0 00 01\\s+MOV\\s+AL,01"))), qPrintable(text));
    }

    void emptyTextAsksNothingAndPrintsNothing() {
        FakeDialogs dialogs;
        dialogs.pdfPath = dir.filePath(QStringLiteral("job.pdf"));
        QPrinter printer;
        // Even with the pause on, the one box is the notice: neither the print dialog nor the
        // question about the next page comes up.
        PrintText(nullptr, dialogs, printer, QString(), EditorFont(), QStringLiteral("Untitled"), true);
        QCOMPARE(dialogs.messages, QStringList{QStringLiteral("There is nothing to print.")});
        QCOMPARE(dialogs.kinds.value(0), BoxKind::Information);
        QCOMPARE(dialogs.printDialogs, 0);
        QVERIFY(JobFiles().isEmpty());
    }

    void cancelledPrintDialogPrintsNothing() {
        FakeDialogs dialogs;
        dialogs.pdfPath = dir.filePath(QStringLiteral("job.pdf"));
        dialogs.acceptPrint = false;
        QPrinter printer;
        // The print dialog comes before the first page question, so cancelling it leaves messages
        // empty although the pause is on.
        PrintText(nullptr, dialogs, printer, Numbered(120), EditorFont(), QStringLiteral("Untitled"), true);
        QCOMPARE(dialogs.printDialogs, 1);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(JobFiles().isEmpty());
    }

    void pauseAsksBeforeEveryPageAndCancelStops() {
        FakeDialogs dialogs;
        dialogs.pdfPath = dir.filePath(QStringLiteral("job.pdf"));
        // 120 lines make three pages of 50, 50 and 20. The Yes lets page 1 out, and the Cancel
        // before page 2 ends the job, so the third question is never put.
        dialogs.answers = {BoxAnswer::Yes, BoxAnswer::Cancel};
        QPrinter printer;
        PrintText(nullptr, dialogs, printer, Numbered(120), EditorFont(), QStringLiteral("Untitled"), true);
        QCOMPARE(dialogs.messages,
                 (QStringList{QStringLiteral("Print next page?"), QStringLiteral("Print next page?")}));
        QCOMPARE(dialogs.kinds.value(0), BoxKind::Confirmation);
        QCOMPARE(JobFiles(), QStringList{QStringLiteral("job.pdf")}); // page 1 only

        // init() runs only before the whole function, so the PDF files of the part above have to
        // be removed here.
        Clear();
        FakeDialogs all;
        all.pdfPath = dialogs.pdfPath;
        all.answers = {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Yes};
        // The same printer is used again after a job that was broken off.
        PrintText(nullptr, all, printer, Numbered(120), EditorFont(), QStringLiteral("Untitled"), true);
        QCOMPARE(all.messages.size(), 3);
        QCOMPARE(JobFiles(), (QStringList{"job-2.pdf", "job-3.pdf", "job.pdf"}));
        QVERIFY(HeaderPattern(3, QStringLiteral("Untitled"))
                    .match(PdfText(dir.filePath(QStringLiteral("job-3.pdf"))))
                    .hasMatch());

        Clear();
        FakeDialogs first;
        first.pdfPath = dialogs.pdfPath;
        first.answers = {BoxAnswer::Cancel};
        PrintText(nullptr, first, printer, Numbered(120), EditorFont(), QStringLiteral("Untitled"), true);
        QCOMPARE(first.messages.size(), 1); // asked before the first page too
        QVERIFY(JobFiles().isEmpty());
    }

    void pageBeyondTheTextIsNotPrinted() {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
        QVERIFY(!PrintMemoPage(printer, PrintLines(Numbered(50)), 1, EditorFont(), QStringLiteral("Untitled")));
        QVERIFY(JobFiles().isEmpty());
        // Index 0 is the first page. This comes after the refused page, as its file would spoil
        // the check that none was made.
        QVERIFY(PrintMemoPage(printer, PrintLines(Numbered(50)), 0, EditorFont(), QStringLiteral("Untitled")));
        QCOMPARE(JobFiles(), QStringList{QStringLiteral("none.pdf")});
    }
};

// Makes the main function that runs the private slots as tests. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(PrintingTests)
#include "PrintingTests.moc"
