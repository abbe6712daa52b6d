#pragma once
// The results of a lab check in the workbench: a window of its own, beside the main window and not
// modal, captioned "Lab: <title>", with a row per case (PASS in green or FAIL in red, and the first
// difference; a hidden case shows only its name and verdict) and the summary line. F1 opens the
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

    [[nodiscard]] QTableWidget* table() const { return table_; }
    [[nodiscard]] QLabel* summary() const { return summary_; }

    // The window's size and its rows' height at a zoom percent (its text follows the application's font).
    void setZoom(int percent);

signals:
    void helpRequested(); // F1

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fill(const Lab& lab, const std::vector<CaseResult>* results);

    QTableWidget* table_;
    QLabel* summary_;
    int zoom_ = 100;
    int rowHeight_; // at 100%
};

} // namespace ferrule
