// The Labs menu driven as a student drives it: opening a lab file, checking the program in the
// editor with Ctrl+L, the results window, a lab file that is not valid, and the last lab file kept
// in the settings.

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

#include "WorkbenchFixture.h"
#include "workbench/HelpViewer.h"
#include "workbench/LabResultsWindow.h"

using namespace ferrule;

namespace {

// The order of the three cases fixes the table rows the tests read: 0 is "AL is seven", 1 is
// "halts", 2 is the hidden "secret". None gives points, so the points column stays hidden, and "AL
// = 7" stands here just once, which lets a test swap it for another value with a plain replace.
const char* const kLab = R"(title = "Seven"
[[case]]
name = "AL is seven"
[case.expect]
registers = { AL = 7 }

[[case]]
name = "halts"
[case.expect]
status = "halted"

[[case]]
name = "secret"
hidden = true
[case.expect]
registers = { BL = 1 }
)";

// Truncate matters because tests write a shorter text over a longer one. The file is closed when f
// goes out of scope, so its text is on disk before the window reads it. A failed QVERIFY leaves
// only this function: the test is marked failed, but the caller goes on.
void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

// The helpers reach the window through b, so a test calls b.start() before it uses table(), cell()
// or pressCtrlL(); labPath() needs only the directory.
class LabTests : public BenchTests {
    Q_OBJECT

    QString labPath() const { return dir_.filePath(QStringLiteral("seven.toml")); }
    QTableWidget* table() const { return b.form().labResults()->table(); }
    // Columns are 0 verdict, 1 case name, 2 difference and 3 points. item() gives null for a cell
    // that was never filled, so the row has to exist before it is read here.
    QString cell(int row, int column) const { return table()->item(row, column)->text(); }
    // The key goes to the editor, where the student is typing, so this also tests that the
    // shortcut gets through from there.
    void pressCtrlL() const { QTest::keyClick(b.source(), Qt::Key_L, Qt::ControlModifier); }

private slots:
    // Qt Test calls this before each test function, and it stands in place of the base class's
    // init, which therefore has to be called by hand.
    void init() {
        BenchTests::init();
        QFile::remove(QStringLiteral("LabTests.INI")); // each test starts without settings
        // Several tests overwrite this file with other or broken text, so each one gets the valid
        // lab back first.
        WriteText(labPath(), kLab);
    }

    void menuStandsBeforeHelp() {
        b.start();
        const MainWindowUi& ui = b.ui();
        QStringList bar;
        for (QAction* a : b.form().menuBar()->actions()) bar << a->text();
        // The whole list is compared in order, so a menu added, moved or given another mnemonic
        // fails here.
        QCOMPARE(bar, (QStringList{"&File", "&Edit", "&View", "De&bug", "Lab&s", "&Help"}));
        QStringList items;
        for (QAction* a : ui.labsMenu->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"&Open Lab File...", "&Check Program"}));
        QCOMPARE(ui.labCheckAction->shortcut(), QKeySequence("Ctrl+L"));
        QCOMPARE(ui.labOpenAction->objectName(), QStringLiteral("MenuLabsOpen"));
    }

    void ctrlLAsksForALabFirstThenChecksTheEditorsText() {
        b.start();
        b.type({"MOV AL,5", "HALT", "END"});
        pressCtrlL(); // no lab yet: the dialog is cancelled, nothing else happens
        // A list with one empty string, not an empty list: the dialog was asked for once, and with
        // no earlier lab file to propose.
        QCOMPARE(b.dialogs.labProposals, QStringList{QString()});
        QVERIFY(!b.form().labResults()->isVisible());

        b.dialogs.labNames = {labPath()};
        pressCtrlL();
        LabResultsWindow* w = b.form().labResults();
        QVERIFY(w->isVisible());
        // The window must not block the editor, since the student goes on typing and checking
        // while it is open.
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Lab: Seven"));
        QCOMPARE(table()->rowCount(), 3);
        QCOMPARE(cell(0, 0), QStringLiteral("FAIL"));
        QCOMPARE(table()->item(0, 0)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(cell(0, 1), QStringLiteral("AL is seven"));
        // The program loads 5 and the lab wants 7; both are shown as two hexadecimal digits.
        QCOMPARE(cell(0, 2), QStringLiteral("AL is 05, expected 07"));
        QCOMPARE(cell(1, 0), QStringLiteral("PASS"));
        QCOMPARE(table()->item(1, 0)->foreground().color(), QColor(0, 128, 0));
        QCOMPARE(cell(1, 2), QString());
        // A hidden case: its name and verdict, never the difference.
        QCOMPARE(cell(2, 0), QStringLiteral("FAIL"));
        QCOMPARE(cell(2, 1), QStringLiteral("secret"));
        QCOMPARE(cell(2, 2), QStringLiteral("(hidden)"));
        QVERIFY(table()->isColumnHidden(3)); // no points in this lab
        QCOMPARE(w->summary()->text(), QStringLiteral("3 cases: 1 passed, 2 failed"));
        QCOMPARE(b.form().labFile(), QFileInfo(labPath()).absoluteFilePath());

        // Nothing was saved and the student's machine never ran: nothing assembled, the edit stands.
        QVERIFY(b.dialogs.saveProposals.isEmpty());
        QVERIFY(b.source()->document()->isModified());
        QVERIFY(b.runner().sourceChanged());
        QVERIFY(!b.runner().hasProgram());
        // The program would put 5 into AL, so an AL still at 0 shows that the check did not run on
        // the machine in the window.
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000000 00 +000"));

        // The lab file is read again at every check; the editor's text as it is now.
        b.source()->selectAll();
        // Typed over the selection, this replaces the old program. AL becomes 7 and INC BL takes
        // BL from 0 to 1, which is what the hidden case expects, so all three pass.
        b.type({"MOV AL,7", "INC BL", "HALT", "END"});
        pressCtrlL();
        QCOMPARE(w->summary()->text(), QStringLiteral("3 cases: 3 passed, 0 failed"));
        // Only the file changes here, not the program, so the "expected 08" below can come only
        // from reading the file anew.
        WriteText(labPath(), QByteArray(kLab).replace("AL = 7", "AL = 8"));
        pressCtrlL();
        QCOMPARE(cell(0, 2), QStringLiteral("AL is 07, expected 08"));
        // Four presses of Ctrl+L, two questions: the cancelled one and the one answered with the
        // lab file.
        QCOMPARE(b.dialogs.labProposals.size(), 2); // no more questions once a lab is open
    }

    void labFileThatIsNotValidChangesNothing() {
        b.start();
        b.dialogs.labNames = {labPath()};
        b.ui().labOpenAction->trigger();
        QVERIFY(b.form().labResults()->isVisible());
        QCOMPARE(b.form().labResults()->summary()->text(),
                 QStringLiteral("Not checked yet: Labs, Check Program (Ctrl+L) checks the program."));
        // Opening a lab lists its cases by name at once, but their verdicts stay empty until a
        // check.
        QCOMPARE(cell(1, 1), QStringLiteral("halts"));
        QCOMPARE(cell(1, 0), QString());

        const QString broken = dir_.filePath(QStringLiteral("broken.toml"));
        // The unknown key is the first thing on the fourth line, hence the 4:1 in the message
        // expected below.
        WriteText(broken, "title = \"t\"\n[[case]]\nname = \"a\"\ncolour = 1\n");
        // One answer for each of the two triggers: first the file with the unknown key, then one
        // that does not exist.
        b.dialogs.labNames = {broken, dir_.filePath(QStringLiteral("missing.toml"))};
        b.ui().labOpenAction->trigger();
        b.ui().labOpenAction->trigger();
        QCOMPARE(b.dialogs.texts(), (QStringList{broken + ":4:1: unknown key \"colour\" in a case",
                                                 "cannot read " + dir_.filePath(QStringLiteral("missing.toml"))}));
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
        QCOMPARE(b.form().labFile(), QFileInfo(labPath()).absoluteFilePath()); // the open lab stays
        QCOMPARE(b.form().labResults()->windowTitle(), QStringLiteral("Lab: Seven"));

        // The open lab spoilt since: Ctrl+L reports it and leaves the results as they were.
        WriteText(labPath(), "title = 1\n");
        // The value 1 is the ninth character of "title = 1", hence 1:9. The file is well-formed
        // TOML, so it is the type of the title that is refused.
        pressCtrlL();
        QCOMPARE(b.dialogs.texts().last(), labPath() + ":1:9: title must be a string");
        QCOMPARE(b.form().labResults()->summary()->text(),
                 QStringLiteral("Not checked yet: Labs, Check Program (Ctrl+L) checks the program."));
    }

    void openingTheMenuStopsARunCtrlLDoesNot() {
        b.start();
        b.form().setLabFile(labPath());
        // This loop never halts, so the check can end only at its step limit, and that is the
        // status the "halts" case then reports.
        b.type({"L: INC AL", "JMP L", "END"});
        b.form().setCpuInterval(2);
        Bench::click(b.ui().assembleButton); // the save dialog is cancelled: the editor's text runs
        Bench::click(b.ui().runButton);
        // Waits until the loop has gone round a few times, so that the run is really under way
        // when Ctrl+L comes.
        QTRY_VERIFY(b.m().reg(AL) > 2);
        pressCtrlL();
        QVERIFY(b.m().running());
        QCOMPARE(b.form().labResults()->summary()->text(), QStringLiteral("3 cases: 0 passed, 3 failed"));
        QCOMPARE(cell(1, 2), QStringLiteral("status is step-limit, expected halted"));
        // popup() returns at once, unlike exec(), so the next line can look at the machine while
        // the menu is still open.
        b.ui().labsMenu->popup(b.form().mapToGlobal(QPoint(0, 0)));
        QVERIFY(!b.m().running());
        b.ui().labsMenu->close();
    }

    void lastLabFileIsKeptInTheSettings() {
        b.start();
        b.dialogs.labNames = {labPath()};
        b.ui().labOpenAction->trigger();
        b.dialogs.answers = {BoxAnswer::No};
        QVERIFY(b.form().close());
        // The name is taken while the form is still there, as the file is read only after
        // b.stop().
        const QString iniName = b.form().iniFileName();
        b.stop();
        QFile file(iniName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The end of the file is compared byte for byte, so a new section, another order or a
        // changed default from [PrintPause] on breaks this. What comes before that section is left
        // open.
        QVERIFY(text.endsWith(
            "[PrintPause]\nPause=0\n\n\n[Editor]\nLineNumbers=1\nSyntaxColouring=1\n\n\n[Lab]\nLastFile=" +
            QFile::encodeName(QFileInfo(labPath()).absoluteFilePath()) +
            "\n\n\n[Zoom]\nPercent=100\n\n\n[Look]\nTheme=Classic\n"));

        // Fresh dialogs forget the question asked above, so the empty labProposals below speaks
        // for the second start alone.
        b.dialogs = ScriptedDialogs();
        b.start(); // the next start checks against it without asking
        b.type({"MOV AL,7", "INC BL", "HALT", "END"});
        pressCtrlL();
        QVERIFY(b.dialogs.labProposals.isEmpty());
        QCOMPARE(b.form().labResults()->summary()->text(), QStringLiteral("3 cases: 3 passed, 0 failed"));
    }

    void resultsShowPointsHintsAndGoOutOfDateWhenTheProgramIsEdited() {
        // Replaces the lab written by init(). Points are 2 and 3, and the last case names none and
        // counts 1, which makes the total of 6 in the summary.
        WriteText(labPath(), R"(title = "Doubling"
[[case]]
name = "doubles 5"
points = 2
hint = "Add AL to itself, as in ADD AL,AL, and keep the rest of the program as it stands."
given.registers = { AL = 5 }
[case.expect]
registers = { AL = 0x0A }

[[case]]
name = "secret"
points = 3
hidden = true
hint = "Never shown."
[case.expect]
registers = { BL = 1 }

[[case]]
name = "halts"
[case.expect]
status = "halted"
)");
        b.start();
        b.form().setLabFile(labPath());
        // AL starts at 5 and ends at 6 instead of 0A, BL stays 0, and the program halts: two
        // failures and one pass, worth 1 of 6 points.
        b.type({"INC AL", "HALT", "END"});
        pressCtrlL();
        LabResultsWindow* w = b.form().labResults();
        QVERIFY(!table()->isColumnHidden(3));
        const QString whole = QStringLiteral("AL is 06, expected 0A. Hint: Add AL to itself, as in ADD AL,AL, and "
                                             "keep the rest of the program as it stands.");
        QCOMPARE(cell(0, 2), whole);
        // The tooltip carries the full text, so a long hint can be read even where the column is
        // too narrow for it.
        QCOMPARE(table()->item(0, 2)->toolTip(), whole);
        QCOMPARE(w->detail()->text(), QStringLiteral("doubles 5: ") + whole); // the first failure
        QCOMPARE(cell(0, 3), QStringLiteral("0/2"));
        QCOMPARE(cell(1, 2), QStringLiteral("(hidden)"));
        QCOMPARE(cell(1, 3), QStringLiteral("0/3"));
        QCOMPARE(cell(2, 3), QStringLiteral("1/1"));
        // Choosing a row moves the detail line to that case. For the hidden one neither the
        // difference nor its hint may show.
        table()->setCurrentCell(1, 1);
        QCOMPARE(w->detail()->text(), QStringLiteral("secret: (hidden)"));
        table()->setCurrentCell(2, 1);
        QCOMPARE(w->detail()->text(), QString()); // a pass has no difference
        QCOMPARE(w->summary()->text(), QStringLiteral("3 cases: 1 passed, 2 failed, 1/6 points"));
        QVERIFY(!w->outOfDate());
        QVERIFY(w->notice()->isHidden());

        // One key typed in the editor: the results no longer stand for the program.
        QTest::keyClick(b.source(), Qt::Key_Space);
        QVERIFY(w->outOfDate());
        QVERIFY(!w->notice()->isHidden());
        QCOMPARE(w->notice()->text(), QStringLiteral("The program has changed since this check."));
        // The red of a failure turns grey, so an old verdict cannot be taken for a current one.
        QCOMPARE(table()->item(0, 0)->foreground().color(), QColor(128, 128, 128));
        QVERIFY(!w->summary()->isEnabled());
        pressCtrlL(); // a new check is up to date again
        QVERIFY(!w->outOfDate());
        QVERIFY(w->notice()->isHidden());
        QCOMPARE(table()->item(0, 0)->foreground().color(), QColor(255, 0, 0));
    }

    void f1InTheResultsOpensTheLabsTopic() {
        b.start();
        b.form().help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        b.dialogs.labNames = {labPath()};
        b.ui().labOpenAction->trigger();
        // The key is sent to the table, not the main window, so the topic has to follow from the
        // results window having the focus.
        QTest::keyClick(table(), Qt::Key_F1);
        QCOMPARE(b.form().help().currentTopic(), QStringLiteral("Labs"));
    }
};

QTEST_MAIN(LabTests)
#include "LabTests.moc"
