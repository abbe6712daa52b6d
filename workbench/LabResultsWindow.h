#pragma once
// The results of a lab check in the workbench: a window of its own, beside the main window and not
// modal, captioned "Lab: <title>", with a row per case (PASS in green or FAIL in red, the case, the
// first difference with the case's hint, and in a lab with points the points) and the summary line
// with the score. A hidden case shows only its name, "(hidden)" and its verdict. The whole
// difference of a row stands in its tooltip and, for the current row, in the detail line below the
// table. Once the program is edited the results are greyed and marked out of date. F1 opens the
// help topic "Labs".

#include <QWidget>
#include <functional>
#include <vector>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"

class QLabel;
class QTableWidget;

namespace ferrule {

class LabResultsWindow : public QWidget {
    Q_OBJECT
public:
    explicit LabResultsWindow(QWidget* owner);

    // The lab's cases before any check: names only.
    void showLab(const Lab& lab);
    // The verdict of every case of the lab, in its order.
    void showResults(const Lab& lab, const std::vector<CaseResult>& results);
    // The program has changed since the results were found: they are greyed and say so.
    void markOutOfDate();
    [[nodiscard]] bool outOfDate() const { return outOfDate_; }

    [[nodiscard]] QTableWidget* table() const { return table_; }
    [[nodiscard]] QLabel* summary() const { return summary_; }
    [[nodiscard]] QLabel* detail() const { return detail_; }
    [[nodiscard]] QLabel* notice() const { return notice_; }

    // The window's size and its rows' height at a zoom percent (its text follows the application's font).
    void setZoom(int percent);

signals:
    void helpRequested(); // F1

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fill(const Lab& lab, const std::vector<CaseResult>* results);
    void showDetail(int row);

    QTableWidget* table_;
    QLabel* notice_;
    QLabel* detail_;
    QLabel* summary_;
    bool hasResults_ = false;
    bool outOfDate_ = false;
    int zoom_ = 100;
    int rowHeight_; // at 100%
};

} // namespace ferrule
