#pragma once
// A window's accessible description made from its model when a screen reader asks for it, never
// at a step: a step only reports that the description changed, and only while assistive
// technology listens and the window is shown. A window that shows characters (the VDU, the RAM
// grid) also offers them as read-only text, line by line, through the text interface; a window
// that shows a grid of cells (the RAM window) offers them as a table as well.

#include <QString>
#include <functional>

class QWidget;

namespace ferrule {

// From now on the window's accessible description is describe()'s text at the time it is read.
// With asText, the same text is also the window's read-only text.
void SetAccessibleDescriber(QWidget* window, std::function<QString()> describe, bool asText = false);
// The window's cells as a read-only table of rows by columns (after SetAccessibleDescriber): each
// cell's name is cell(row, column) when read, the rows and columns named by their headings.
struct AccessibleGrid {
    int rows = 0, columns = 0;
    std::function<QString(int row, int column)> cell;
    std::function<QString(int row)> rowHeading;
    std::function<QString(int column)> columnHeading;
};
void SetAccessibleGrid(QWidget* window, AccessibleGrid grid);

// The window's description may read differently now: tells assistive technology, when it listens.
void ReportDescriptionChanged(QWidget* window);

} // namespace ferrule
