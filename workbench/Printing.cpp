// Printing the source or the list file: 50 lines a page, each page its own print job.

#include "workbench/Printing.h"

#include "workbench/Dialogs.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace ferrule {

namespace {

// The list file separates its columns with TABs; a painter does not expand them, so they become
// blanks up to the next multiple of eight columns, as a text printer would do.
QString ExpandTabs(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    QString out;
    out.reserve(line.size() + 16);
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            const qsizetype spaces = 8 - out.size() % 8;
            out.append(QString(spaces, QLatin1Char(' ')));
        } else {
            out.append(c);
        }
    }
    return out;
}

// The printed text's font at its point size. A font given in pixels is converted at the screen's
// 96 pixels per inch, so that it prints as large as it looks.
QFont PrintFont(const QFont& font) {
    QFont f = font;
    if (f.pointSizeF() <= 0 && f.pixelSize() > 0) f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    return f;
}

// While printing to a file, every page would overwrite the one before: pages after the first go to
// files of their own, "name-2.pdf", "name-3.pdf" and so on, beside the chosen one.
QString PageFileName(const QString& chosen, int pageNumber) {
    if (chosen.isEmpty() || pageNumber <= 1) return chosen;
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QLatin1Char('-') + QString::number(pageNumber) + suffix);
}

} // namespace

QStringList PrintLines(const QString& text) {
    if (text.isEmpty()) return {};
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    normal.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not begin an empty one.
    if (lines.size() > 0 && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

int PageCount(int lineCount) { return lineCount <= 0 ? 0 : (lineCount + kLinesPerPage - 1) / kLinesPerPage; }

QString PageHeader(int pageNumber, const QString& title) {
    return QLatin1String("Page ") + QString::number(pageNumber) + QLatin1String("    ") + title;
}

void PrintText(QWidget* parent, Dialogs& dialogs, QPrinter& printer, const QString& text, const QFont& font,
               const QString& title, bool printPause) {
    const QStringList lines = PrintLines(text);
    if (lines.isEmpty()) {
        dialogs.message(parent, BoxKind::Information, QStringLiteral("There is nothing to print."), BoxButtons::Ok);
        return;
    }
    if (!dialogs.printDialog(parent, printer)) return;

    const QString chosenFile = printer.outputFileName();
    const int pages = PageCount(static_cast<int>(lines.size()));
    for (int page = 0; page < pages; ++page) {
        if (printPause && dialogs.message(parent, BoxKind::Confirmation, QStringLiteral("Print next page?"),
                                          BoxButtons::YesCancel) != BoxAnswer::Yes)
            break;
        if (!chosenFile.isEmpty()) printer.setOutputFileName(PageFileName(chosenFile, page + 1));
        if (!PrintMemoPage(printer, lines, page, font, title)) {
            dialogs.message(parent, BoxKind::Error,
                            QStringLiteral("The printer could not print page %1.").arg(page + 1), BoxButtons::Ok);
            break;
        }
    }
    if (!chosenFile.isEmpty()) printer.setOutputFileName(chosenFile);
}

bool PrintMemoPage(QPrinter& printer, const QStringList& lines, int page, const QFont& font, const QString& title) {
    const qsizetype first = static_cast<qsizetype>(page) * kLinesPerPage;
    if (page < 0 || first >= lines.size()) return false;
    printer.setDocName(PageHeader(page + 1, title));

    QPainter painter;
    if (!painter.begin(&printer)) return false; // begins the job
    painter.setFont(PrintFont(font));
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal lineHeight = metrics.lineSpacing();
    // The painter's origin is the top left corner of the printable area.
    qreal baseline = metrics.ascent();
    auto writeLine = [&](const QString& line) {
        if (!line.isEmpty()) painter.drawText(QPointF(0, baseline), ExpandTabs(line));
        baseline += lineHeight;
    };

    writeLine(PageHeader(page + 1, title));
    for (int i = 0; i < 3; ++i) writeLine(QString());
    const qsizetype last = std::min<qsizetype>(first + kLinesPerPage, lines.size());
    for (qsizetype i = first; i < last; ++i) writeLine(lines.at(i));
    return painter.end(); // ends the job and ejects the page
}

} // namespace ferrule
