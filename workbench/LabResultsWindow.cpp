/*
 * Fills one table from a lab's cases, with or without verdicts: showLab and showResults both go
 * through fill, which rebuilds the rows and clears the out-of-date state, and then write their own
 * summary line. Results are matched to cases by index, so they must come in the order of the lab's
 * cases. hasResults_ gates both the detail line and markOutOfDate, so neither acts on a lab that
 * has not been checked. The detail line reads its text back from the table's cells.
 */
#include "workbench/LabResultsWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "devices/common/ZoomLayout.h"
#include "labs/Reports.h"
#include "workbench/Theme.h"

namespace ferrule {

namespace {

const QColor kOutOfDateColour(128, 128, 128);

// The values are column indices in the order of the header labels; kColumnCount must stay last, as
// it sizes the table and bounds the loop over columns.
enum Column : int { VerdictColumn, CaseColumn, DifferenceColumn, PointsColumn, kColumnCount };

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString Shown(const std::string& text) { return QString::fromStdString(EscapeControls(text)); }

} // namespace

LabResultsWindow::LabResultsWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FormLabResults"));
    resize(560, 260);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, kColumnCount, this);
    table_->setObjectName(QStringLiteral("LabResultsTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Verdict"), QStringLiteral("Case"), QStringLiteral("Difference"), QStringLiteral("Points")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(DifferenceColumn, QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // Taken before any zoom is applied, so that setZoom can scale from the 100% height and
    // rounding does not build up.
    rowHeight_ = table_->verticalHeader()->defaultSectionSize();
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showDetail(row); });
    notice_ = new QLabel(QStringLiteral("The program has changed since this check."), this);
    notice_->setObjectName(QStringLiteral("LabResultsOutOfDate"));
    notice_->hide();
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("LabResultsDetail"));
    // Plain text keeps anything like markup in a case's name or difference literal.
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabResultsSummary"));
    summary_->setTextFormat(Qt::PlainText);
    layout->addWidget(notice_);
    layout->addWidget(table_, 1);
    layout->addWidget(detail_);
    layout->addWidget(summary_);
}

void LabResultsWindow::showLab(const Lab& lab) {
    fill(lab, nullptr);
    summary_->setText(QStringLiteral("Not checked yet: Labs, Check Program (Ctrl+L) checks the program."));
}

void LabResultsWindow::showResults(const Lab& lab, const std::vector<CaseResult>& results) {
    fill(lab, &results);
    size_t passed = 0;
    int points = 0;
    for (size_t i = 0; i < results.size(); ++i) {
        passed += results[i].passed ? 1 : 0;
        // A result beyond the lab's cases counts in the summary but earns no points. With cases
        // worth 2, 3 and 5, passing the first and third gives 7.
        if (results[i].passed && i < lab.cases.size()) points += lab.cases[i].points;
    }
    QString summary = QString::fromStdString(CaseSummary(results.size(), passed, results.size() - passed));
    if (lab.scored) summary += QStringLiteral(", %1/%2 points").arg(points).arg(lab.maxPoints());
    summary_->setText(summary);
}

void LabResultsWindow::fill(const Lab& lab, const std::vector<CaseResult>* results) {
    setWindowTitle(QStringLiteral("Lab: ") + Shown(lab.title));
    // Set before the rows change, because moving the current cell below already calls showDetail,
    // which reads it.
    hasResults_ = results != nullptr;
    outOfDate_ = false;
    notice_->hide();
    summary_->setEnabled(true);
    detail_->setEnabled(true);
    table_->setColumnHidden(PointsColumn, !lab.scored);
    table_->setRowCount(static_cast<int>(lab.cases.size()));
    for (size_t i = 0; i < lab.cases.size(); ++i) {
        const int row = static_cast<int>(i);
        const LabCase& c = lab.cases[i];
        QTableWidgetItem* verdict = Cell(QString());
        // A hidden case gives nothing away: no difference, no hint.
        QString difference = c.hidden ? QStringLiteral("(hidden)") : QString();
        QString points = QString::number(c.points);
        // A case without a result keeps an empty verdict and its bare points.
        if (results && i < results->size()) {
            const CaseResult& r = (*results)[i];
            verdict->setText(r.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
            const auto [pass, fail] = VerdictColours(CurrentTheme());
            verdict->setForeground(r.passed ? pass : fail);
            QFont bold = verdict->font();
            bold.setBold(true);
            verdict->setFont(bold);
            if (!c.hidden) difference = Shown(ResultText(c, r, true));
            // A case worth 5 reads "5/5" when passed and "0/5" when failed.
            points = QStringLiteral("%1/%2").arg(r.passed ? c.points : 0).arg(c.points);
        }
        QTableWidgetItem* differenceCell = Cell(difference);
        differenceCell->setToolTip(difference); // the whole text, where the column cuts it
        table_->setItem(row, VerdictColumn, verdict);
        table_->setItem(row, CaseColumn, Cell(Shown(c.name)));
        table_->setItem(row, DifferenceColumn, differenceCell);
        table_->setItem(row, PointsColumn, Cell(points));
    }
    table_->resizeColumnToContents(VerdictColumn);
    table_->resizeColumnToContents(CaseColumn);
    table_->resizeColumnToContents(PointsColumn);
    // The detail line starts at the first case that failed, or the first case.
    int first = 0;
    // With PASS, FAIL, FAIL this stops at row 1; when all passed, or without results, row 0 stays
    // chosen.
    if (results)
        for (size_t i = 0; i < results->size() && i < lab.cases.size(); ++i)
            if (!(*results)[i].passed) {
                first = static_cast<int>(i);
                break;
            }
    if (table_->rowCount() > 0) table_->setCurrentCell(first, CaseColumn);
    // Called directly because setCurrentCell emits nothing when that cell is already current, as
    // when a new check fails at the same case. In an empty table the row is -1, which clears the
    // line.
    showDetail(table_->currentRow());
}

void LabResultsWindow::showDetail(int row) {
    const QTableWidgetItem* difference = row >= 0 ? table_->item(row, DifferenceColumn) : nullptr;
    const QTableWidgetItem* name = row >= 0 ? table_->item(row, CaseColumn) : nullptr;
    // An empty difference leaves the line blank instead of showing the name with a bare colon.
    if (!difference || !name || !hasResults_ || difference->text().isEmpty()) {
        detail_->clear();
        return;
    }
    detail_->setText(name->text() + QStringLiteral(": ") + difference->text());
}

void LabResultsWindow::markOutOfDate() {
    // Repeated calls return at once, so only the first after a check walks the table.
    if (!hasResults_ || outOfDate_) return;
    outOfDate_ = true;
    // The grey also replaces the verdict colours; the next fill puts new items in the cells, which
    // restores them.
    for (int row = 0; row < table_->rowCount(); ++row)
        for (int column = 0; column < kColumnCount; ++column)
            if (QTableWidgetItem* item = table_->item(row, column)) item->setForeground(kOutOfDateColour);
    summary_->setEnabled(false);
    detail_->setEnabled(false);
    notice_->show();
}

void LabResultsWindow::setZoom(int percent) {
    if (percent == zoom_) return;
    table_->verticalHeader()->setDefaultSectionSize(ZoomedEdge(rowHeight_, percent));
    // Needs the old zoom as well as the new one, so zoom_ is updated only afterwards.
    ResizeToZoom(this, zoom_, percent);
    zoom_ = percent;
}

void LabResultsWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Closing just hides the window, as the constructor does not set WA_DeleteOnClose, so it
        // can be shown again with its contents.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ferrule
