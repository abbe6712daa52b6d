// Qt's standard message boxes and file, print and printer-setup dialogs.

#include "workbench/Dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "workbench/DialogBorder.h"

namespace ferrule {

namespace {

const QStringList& SourceFilters() {
    // Built at the first call and shared by the open and the save dialog from then on.
    static const QStringList filters{QStringLiteral("Assembly Code (*.ASM)"), QStringLiteral("HTML Source (*.HTML)"),
                                     QStringLiteral("Any File (*.*)")};
    return filters;
}

// Runs the open or the save dialog, as mode says, and returns the first chosen file, or an empty
// string when the user cancels.
QString RunFileDialog(QWidget* parent, const QString& title, const QString& initial, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(mode);
    // Saving must accept a name that does not exist yet; opening insists on a file that does.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(SourceFilters());
    dialog.setDefaultSuffix(QStringLiteral("ASM")); // a name typed without an extension gets ".ASM"
    // A folder (ending in '/') is where the dialog starts, with no name proposed.
    if (initial.endsWith(u'/'))
        dialog.setDirectory(initial);
    else
        dialog.selectFile(initial);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Picks icon and title from the kind and the buttons from the set, runs the box, and turns Qt's
// button code into the program's own answer.
BoxAnswer QtDialogs::message(QWidget* parent, BoxKind kind, const QString& text, BoxButtons buttons) {
    // The values for a warning, which its case below leaves as they are.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString title = QStringLiteral("Warning");
    switch (kind) {
    case BoxKind::Warning: break;
    case BoxKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
        break;
    case BoxKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("Information");
        break;
    case BoxKind::Confirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Confirm");
        break;
    }
    // Made without buttons, as the switch below chooses the set.
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    switch (buttons) {
    case BoxButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case BoxButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case BoxButtons::YesCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel); break;
    }
    // A box with OK alone has no Cancel to name here; Qt takes a single button as the escape
    // button by itself.
    if (buttons != BoxButtons::Ok) box.setEscapeButton(QMessageBox::Cancel); // closing the box counts as Cancel
    switch (box.exec()) {
    case QMessageBox::Ok: return BoxAnswer::Ok;
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    // Cancel arrives here, as does any other result; a box that offered just OK can then answer
    // nothing but Ok.
    default: return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
    }
}

QString QtDialogs::openFileName(QWidget* parent, const QString& initial) {
    return RunFileDialog(parent, QStringLiteral("Open Source File"), initial, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& initial) {
    // The save dialog asks before an existing file is overwritten.
    return RunFileDialog(parent, QStringLiteral("Save Source FIle"), initial, QFileDialog::AcceptSave);
}

QString QtDialogs::openLabFileName(QWidget* parent, const QString& initial) {
    QFileDialog dialog(parent, QStringLiteral("Open Lab File"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Lab File (*.toml)"), QStringLiteral("Any File (*)")});
    // With no earlier lab file the dialog opens with no name proposed.
    if (!initial.isEmpty()) dialog.selectFile(initial);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::printDialog(QWidget* parent, QPrinter& printer) {
    // The dialog works on the caller's printer itself, so the accepted settings are in it when
    // this returns true.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::printSetupDialog(QWidget* parent, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString QtDialogs::findText(QWidget* parent, const QString& initial) {
    QInputDialog dialog(parent);
    OfferCloseBoxOnly(&dialog);
    dialog.setWindowTitle(QStringLiteral("Find"));
    dialog.setLabelText(QStringLiteral("Find what:"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(initial);
    // An accepted but empty field gives the same empty string as Cancel, so a caller cannot tell
    // the two apart and should treat both as nothing to look for.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

int QtDialogs::lineNumber(QWidget* parent, int current, int lineCount) {
    QInputDialog dialog(parent);
    OfferCloseBoxOnly(&dialog);
    dialog.setWindowTitle(QStringLiteral("Go to Line"));
    dialog.setLabelText(QStringLiteral("Line number (1 - %1):").arg(lineCount));
    dialog.setInputMode(QInputDialog::IntInput);
    // The range is set before the value, because the input field clamps a value to the range it
    // has at that moment. For a lineCount of 0 the upper end is raised to 1, so that the range is
    // never upside down.
    dialog.setIntRange(1, qMax(1, lineCount));
    dialog.setIntStep(1);
    dialog.setIntValue(current);
    // 0 lies below the range, so it cannot be mistaken for a line the user chose.
    return dialog.exec() == QDialog::Accepted ? dialog.intValue() : 0;
}

} // namespace ferrule
