#include "workbench/LabResultsWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "devices/common/ZoomLayout.h"
#include "labs/Reports.h"

namespace ferrule {

namespace {

const QColor kPassColour(0, 128, 0);
const QColor kFailColour(255, 0, 0);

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
    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("LabResultsTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Verdict"), QStringLiteral("Case"), QStringLiteral("Difference")});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    rowHeight_ = table_->verticalHeader()->defaultSectionSize();
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabResultsSummary"));
    summary_->setTextFormat(Qt::PlainText);
    layout->addWidget(table_, 1);
    layout->addWidget(summary_);
}

void LabResultsWindow::showLab(const Lab& lab) {
    fill(lab, nullptr);
    summary_->setText(QStringLiteral("Not checked yet: Labs, Check Program (Ctrl+L) checks the program."));
}

void LabResultsWindow::showResults(const Lab& lab, const std::vector<CaseResult>& results) {
    fill(lab, &results);
    size_t passed = 0;
    for (const CaseResult& r : results) passed += r.passed ? 1 : 0;
    summary_->setText(QString::fromStdString(CaseSummary(results.size(), passed, results.size() - passed)));
}

void LabResultsWindow::fill(const Lab& lab, const std::vector<CaseResult>* results) {
    setWindowTitle(QStringLiteral("Lab: ") + Shown(lab.title));
    table_->setRowCount(static_cast<int>(lab.cases.size()));
    for (size_t i = 0; i < lab.cases.size(); ++i) {
        const int row = static_cast<int>(i);
        const LabCase& c = lab.cases[i];
        QTableWidgetItem* verdict = Cell(QString());
        QString difference;
        if (results && i < results->size()) {
            const CaseResult& r = (*results)[i];
            verdict->setText(r.passed ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
            verdict->setForeground(r.passed ? kPassColour : kFailColour);
            QFont bold = verdict->font();
            bold.setBold(true);
            verdict->setFont(bold);
            if (!c.hidden) difference = Shown(r.message); // a hidden case gives nothing away
        }
        table_->setItem(row, 0, verdict);
        table_->setItem(row, 1, Cell(Shown(c.name)));
        table_->setItem(row, 2, Cell(difference));
    }
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(1);
}

void LabResultsWindow::setZoom(int percent) {
    if (percent == zoom_) return;
    table_->verticalHeader()->setDefaultSectionSize(ZoomedEdge(rowHeight_, percent));
    ResizeToZoom(this, zoom_, percent);
    zoom_ = percent;
}

void LabResultsWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        emit helpRequested();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ferrule
