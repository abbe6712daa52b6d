#pragma once
// Printing the source or the list file: 50 lines a page under a header, one print job per page.

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;
class QPrinter;

namespace ferrule {

class Dialogs;

inline constexpr int kLinesPerPage = 50;

// Lines of a text as printed: no empty last line after a final line break; an empty text has none.
QStringList PrintLines(const QString& text);
int PageCount(int lineCount);
// "Page " + number (from 1) + four blanks + title
QString PageHeader(int pageNumber, const QString& title);

// The whole print command: "There is nothing to print.", the print dialog, "Print next page?" before
// every page while printPause is set, then PrintMemoPage per page. printer is kept between prints
// (Print Setup changes it).
void PrintText(QWidget* parent, Dialogs& dialogs, QPrinter& printer, const QString& text, const QFont& font,
               const QString& title, bool printPause);
// One page as one print job.
bool PrintMemoPage(QPrinter& printer, const QStringList& lines, int page, const QFont& font, const QString& title);

} // namespace ferrule
