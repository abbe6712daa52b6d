// The Labs menu: a lab file opened, and the program in the editor checked against its cases. The
// check runs on machines of its own, so the student's machine, its windows and its step history
// stay as they are; the editor's text is taken as Save would write it, without saving it.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <optional>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"
#include "workbench/Dialogs.h"
#include "workbench/HelpViewer.h"
#include "workbench/LabResultsWindow.h"
#include "workbench/MainWindow.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

namespace {

// Reads the lab file; one that cannot be read or is not valid is reported in a message box with the
// reason and its line and column.
std::optional<Lab> ReadLab(QWidget* parent, Dialogs& dialogs, const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    LabRead read = ReadLabFile(name);
    if (read.lab) return std::move(read.lab);
    dialogs.message(parent, BoxKind::Error, QString::fromStdString(EscapeControls(LabErrorText(name, read.error))),
                    BoxButtons::Ok);
    return std::nullopt;
}

} // namespace

void MainWindow::createLabMenu() {
    // Between the View menu (and whatever follows it) and Help; S is its Alt letter, L is taken.
    ui_.labsMenu = menuBar()->addMenu(QStringLiteral("Lab&s"));
    ui_.labOpenAction = ui_.labsMenu->addAction(QStringLiteral("&Open Lab File..."));
    ui_.labOpenAction->setObjectName(QStringLiteral("MenuLabsOpen"));
    connect(ui_.labOpenAction, &QAction::triggered, this, &MainWindow::openLabFile);
    ui_.labCheckAction = ui_.labsMenu->addAction(QStringLiteral("&Check Program"));
    ui_.labCheckAction->setObjectName(QStringLiteral("MenuLabsCheck"));
    ui_.labCheckAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(ui_.labCheckAction, &QAction::triggered, this, &MainWindow::checkProgram);

    labResults_ = new LabResultsWindow(this);
    connect(labResults_, &LabResultsWindow::helpRequested, this, [this] { help_->helpJump(QStringLiteral("Labs")); });
    // Results found for another text no longer hold once the program is edited.
    connect(ui_.sourceEditor, &SourceEditor::sourceEdited, labResults_, &LabResultsWindow::markOutOfDate);
}

void MainWindow::openLabFile() {
    const QString name = dialogs_.openLabFileName(this, labFile_);
    if (name.isEmpty()) return;
    const QString path = QFileInfo(name).absoluteFilePath();
    const std::optional<Lab> lab = ReadLab(this, dialogs_, path);
    if (!lab) return; // the lab that was open stays open
    labFile_ = path;
    labResults_->showLab(*lab);
    labResults_->show();
    labResults_->raise();
}

void MainWindow::checkProgram() {
    if (labFile_.isEmpty()) {
        openLabFile(); // before any lab is open, ask for one first
        if (labFile_.isEmpty()) return;
    }
    // The lab file is read again, so a teacher's change to it counts at once.
    const std::optional<Lab> lab = ReadLab(this, dialogs_, labFile_);
    if (!lab) return;
    const QByteArray saved = FileBytes(editorText());
    SourceFile source;
    source.bytes.assign(saved.constData(), static_cast<size_t>(qMin<qsizetype>(saved.size(), kReadBlock)));
    source.length = static_cast<size_t>(saved.size());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<CaseResult> results = CheckProgram(*lab, source, document_->fileName().toStdString());
    QApplication::restoreOverrideCursor();
    labResults_->showResults(*lab, results);
    labResults_->show();
    labResults_->raise();
}

} // namespace ferrule
