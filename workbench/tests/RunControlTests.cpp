// The main window's run control driven as a user drives it: typing, Assemble, Step, Run, keys,
// clock speed, the status line, Edit after a step, the keyboard window's Esc and the divide-by-zero box.

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "WorkbenchFixture.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "machine/RegisterText.h"
#include "settings/Settings.h"
#include "workbench/AboutBox.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"

#include <sys/stat.h>

#include <array>
#include <map>

using namespace ferrule;

namespace {

const QColor kRed(255, 0, 0), kYellow(255, 255, 0), kGreen(0, 128, 0), kBlack(0, 0, 0);
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
QColor WindowColour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
QString Line(int index, int16_t value) { return QString::fromStdString(RegisterLine(index, value)); }

const QStringList kAddProgram{"MOV AL,5", "ADD BL,AL", "HALT", "END"};
const QString kSuccess = QStringLiteral(" Make tokens.  Parse tokens.  Calculate jumps.  Success.");
const QString kHalted = QStringLiteral(" END  Program has halted.");

} // namespace

class RunControlTests : public BenchTests {
    Q_OBJECT

private slots:
    void typeAssembleAndStep() {
        b.start();
        MainWindow& f = b.form();
        b.type(kAddProgram);
        QVERIFY(b.runner().sourceChanged());
        QVERIFY(f.ui().sourceEditor->document()->isModified());
        Bench::click(f.ui().assembleButton); // the save dialog is cancelled: the editor's text is assembled
        QCOMPARE(b.dialogs.saveProposals, QStringList{"Untitled"});
        QCOMPARE(b.status(), kSuccess);
        QCOMPARE(BackgroundOf(f.ui().statusLine), kGreen);
        QCOMPARE(TextColourOf(f.ui().statusLine), kYellow);
        QVERIFY(b.m().noError());
        QVERIFY(!b.runner().sourceChanged());
        QVERIFY(f.ui().sourceEditor->document()->isModified()); // nothing was saved
        QCOMPARE(b.selected(), QStringLiteral("MOV AL,5"));
        QVERIFY(!f.ui().sourceEditor->isReadOnly());
        QVERIFY(f.ui().listView->toPlainText().contains("\tMOV\tAL,5\t; [00]  D0 00 05"));
        QVERIFY(f.ui().listView->toPlainText().contains("; SUCCESS : No errors found."));

        Bench::click(f.ui().stepButton);
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000101 05 +005"));
        QCOMPARE(b.reg(IP), QStringLiteral("IP 00000011 03 +003"));
        QCOMPARE(BackgroundOf(f.ui().registerLines[AL]), kYellow);
        QCOMPARE(BackgroundOf(f.ui().registerLines[BL]), ButtonFace());
        QCOMPARE(b.selected(), QStringLiteral("ADD BL,AL")); // on the second line: CR LF counted right
        QCOMPARE(b.status(), QStringLiteral(" ADD BL,AL"));
        QCOMPARE(BackgroundOf(f.ui().statusLine), ButtonFace());
        QCOMPARE(TextColourOf(f.ui().statusLine), kBlack);
        QVERIFY(f.ui().sourceEditor->isReadOnly());
        QCOMPARE(EditorBase(f.ui().sourceEditor), ButtonFace());
        QVERIFY(b.wb->windows.isVisible(Peripheral::Ram()));

        Bench::click(f.ui().stepButton);
        QCOMPARE(b.reg(BL), QStringLiteral("BL 00000101 05 +005"));
        QCOMPARE(BackgroundOf(f.ui().registerLines[AL]), ButtonFace()); // back to neutral at each step
        QCOMPARE(BackgroundOf(f.ui().registerLines[BL]), kYellow);
        QCOMPARE(BackgroundOf(f.ui().registerLines[SR]), kYellow);
        QCOMPARE(b.status(), QStringLiteral(" HALT"));
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.status(), kHalted);
        QCOMPARE(BackgroundOf(f.ui().statusLine), kYellow);
        QCOMPARE(TextColourOf(f.ui().statusLine), kRed);
        for (QLabel* line : f.ui().registerLines) QCOMPARE(BackgroundOf(line), ButtonFace()); // HALT writes none
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.status(), kHalted);
        QCOMPARE(b.reg(IP), QStringLiteral("IP 00000110 06 +006"));
        QCOMPARE(b.dialogs.saveProposals.size(), 1); // assembled once only
    }

    // Every selection lands on its instruction, whatever the lines before it hold.
    void selectionFollowsEachInstruction() {
        b.start();
        b.type({"; counts", "", "START:\tMOV CL,3\t; three", "AGAIN:  DEC CL", "\tJNZ AGAIN", "\tHALT", "END"});
        const QStringList expected{"MOV CL,3",  "DEC CL", "JNZ AGAIN", "DEC CL",
                                   "JNZ AGAIN", "DEC CL", "JNZ AGAIN", "HALT"};
        Bench::click(b.form().ui().assembleButton);
        QCOMPARE(b.selected(), expected[0]);
        for (qsizetype i = 1; i < expected.size(); ++i) {
            Bench::click(b.form().ui().stepButton);
            QCOMPARE(b.selected(), expected[i]);
        }
        QCOMPARE(b.reg(CL), QStringLiteral("CL 00000000 00 +000"));

        // A program placed by ORG 10: the cell at 00 has no source text, so the caret goes to the
        // start without a selection.
        Bench::click(b.form().ui().editButton);
        b.form().ui().sourceEditor->selectAll();
        b.type({"\tORG 10", "\tHALT", "END"});
        Bench::click(b.form().ui().assembleButton);
        QVERIFY(b.status().endsWith("Success."));
        QVERIFY(!b.source()->textCursor().hasSelection());
        QCOMPARE(b.source()->textCursor().position(), 0);
    }

    void stepAssemblesFirstAndErrorsStop() {
        b.start();
        MainWindow& f = b.form();
        // Step on an empty source: only "Nothing to assemble.".
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.status(), QStringLiteral(" Nothing to assemble."));
        QCOMPARE(BackgroundOf(f.ui().statusLine), kRed);
        QVERIFY(!f.ui().sourceEditor->isReadOnly());
        QVERIFY(!b.wb->windows.isVisible(Peripheral::Ram()));

        // Step right after typing assembles and executes the first instruction in the same click.
        b.type({"MOV AL,7", "FOO", "END"});
        Bench::click(f.ui().stepButton);
        QVERIFY(b.status().startsWith(" Expected a comment, label or machine instruction.  Got FOO"));
        QCOMPARE(BackgroundOf(f.ui().statusLine), kRed);
        QCOMPARE(TextColourOf(f.ui().statusLine), kYellow);
        QCOMPARE(b.selected(), QStringLiteral("FOO"));
        QVERIFY(f.ui().listView->toPlainText().contains("; Expected a comment"));
        // After the error, without an edit, a Step assembles again and executes nothing.
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.reg(IP), QStringLiteral("IP 00000000 00 +000"));
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000000 00 +000"));

        QVERIFY(f.ui().sourceEditor->isReadOnly());
        // Edit, fix the source: Step now assembles and executes MOV AL,7 at once.
        Bench::click(f.ui().editButton);
        f.ui().sourceEditor->selectAll();
        b.type({"MOV AL,7", "END"});
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000111 07 +007"));
        QCOMPARE(b.status(), QStringLiteral(" END"));
    }

    void runAndKeys() {
        b.start();
        MainWindow& f = b.form();
        for (int i = 0; i < 10; ++i) Bench::click(f.ui().fastButton);
        QCOMPARE(f.ui().cpuClock->interval(), 2);
        b.type(kAddProgram);
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_F9);
        QVERIFY(f.ui().sourceEditor->isReadOnly());
        QTRY_COMPARE(b.status(), kHalted);
        QVERIFY(!b.m().running());
        QCOMPARE(b.reg(BL), QStringLiteral("BL 00000101 05 +005"));
        QVERIFY(!f.ui().sourceEditor->isReadOnly()); // HALT stopped the run

        // F9 from the list tab restarts at 00 with the registers reset; Esc from a button stops the run.
        f.ui().sourceEditor->selectAll();
        b.type({"START: INC AL", "JMP START", "END"});
        f.ui().notebook->setCurrentWidget(f.ui().listView);
        QCOMPARE(QApplication::focusWidget(), f.ui().listView);
        QTest::keyClick(f.ui().listView, Qt::Key_F9);
        QVERIFY(b.m().running());
        QTRY_VERIFY(b.m().reg(AL) > 3);
        f.ui().slowButton->setFocus();
        QTest::keyClick(f.ui().slowButton, Qt::Key_Escape, Qt::ShiftModifier); // the key counts, not Shift
        QVERIFY(!b.m().running());
        QVERIFY(!f.ui().sourceEditor->isReadOnly());
        QCOMPARE(EditorBase(f.ui().sourceEditor), WindowColour());
        const int16_t al = b.m().reg(AL);
        QTest::qWait(20);
        QCOMPARE(b.m().reg(AL), al);

        QTest::keyClick(f.ui().slowButton, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY(b.m().running());
        QTest::keyClick(f.ui().slowButton, Qt::Key_Escape);
        QVERIFY(!b.m().running());

        // Continue resumes at the current IP; Run starts again from 00.
        Bench::click(f.ui().continueButton);
        QTRY_VERIFY(b.m().reg(AL) > al + 2);
        Bench::click(f.ui().stopButton);
        Bench::click(f.ui().runButton);
        QCOMPARE(b.m().reg(AL), 0);
        QCOMPARE(b.m().reg(IP), 0);
        QTRY_VERIFY(b.m().reg(AL) > 0);

        // Opening a menu ends the run before it drops down; the unsaved-edits mark stays.
        f.ui().viewMenu->popup(f.mapToGlobal(QPoint(0, 0)));
        QVERIFY(!b.m().running());
        f.ui().viewMenu->close();
        QVERIFY(f.ui().sourceEditor->document()->isModified());

        // CPU Reset during a run stops it, resets IP and SP and selects the instruction at 00.
        Bench::click(f.ui().runButton);
        QTRY_VERIFY(b.m().reg(IP) != 0);
        Bench::click(f.ui().resetButton);
        QVERIFY(!b.m().running());
        QCOMPARE(b.reg(IP), QStringLiteral("IP 00000000 00 +000"));
        QCOMPARE(b.reg(SP), QStringLiteral("SP 10111111 BF -065"));
        QCOMPARE(b.selected(), QStringLiteral("INC AL"));
    }

    // During a run the displays follow once a frame, not at every step; after the stop they show
    // exactly the state after the last instruction, with that step's highlights.
    void runShowsTheLastStepAfterTheStop() {
        b.start();
        MainWindow& f = b.form();
        for (int i = 0; i < 10; ++i) Bench::click(f.ui().fastButton);
        b.type({"START: INC AL", "ADD BL,AL", "JMP START", "END"});
        // What single steps show at each IP they leave: the highlights, the status line, the selection.
        struct Shown {
            std::array<bool, 7> highlights;
            QString status, selection;
        };
        std::map<int, Shown> byIp;
        for (int k = 0; k < 3; ++k) {
            Bench::click(f.ui().stepButton);
            Shown s;
            for (int i = 0; i < 7; ++i) s.highlights[i] = BackgroundOf(f.ui().registerLines[i]) == kYellow;
            s.status = b.status();
            s.selection = b.selected();
            byIp[b.m().reg(IP)] = s;
        }
        QCOMPARE(byIp.size(), size_t{3});

        QTest::keyClick(f.ui().sourceEditor, Qt::Key_F9);
        QTRY_VERIFY(b.m().reg(AL) > 30);
        // A tick of the clock steps the machine; its register lines wait for the frame. (The clock
        // is held meanwhile, so that no further step comes between; after a hold-up longer than a
        // few ticks, the tick makes one step, no steps owed.)
        f.ui().cpuClock->stop();
        QTest::qWait(20 * f.ui().cpuClock->interval());
        f.view().flushFrame();
        const QString ipLine = b.reg(IP);
        f.clockTick();
        QVERIFY(b.m().running());
        QVERIFY(f.view().framePending());
        QVERIFY(Line(IP, b.m().reg(IP)) != ipLine);
        QCOMPARE(b.reg(IP), ipLine);
        QTRY_VERIFY(!f.view().framePending()); // the frame comes by itself
        QCOMPARE(b.reg(IP), Line(IP, b.m().reg(IP)));
        f.ui().cpuClock->start();
        QTest::qWait(50);

        QTest::keyClick(f.ui().sourceEditor, Qt::Key_Escape);
        QVERIFY(!b.m().running());
        QVERIFY(!f.view().framePending());
        for (int i = 0; i < 7; ++i) QCOMPARE(b.reg(i), Line(i, b.m().reg(i)));
        QVERIFY(byIp.count(b.m().reg(IP)));
        const Shown& expected = byIp[b.m().reg(IP)];
        for (int i = 0; i < 7; ++i) QCOMPARE(BackgroundOf(f.ui().registerLines[i]) == kYellow, expected.highlights[i]);
        QCOMPARE(b.status(), expected.status);
        QCOMPARE(b.selected(), expected.selection);
        // Nothing changes afterwards.
        const QString al = b.reg(AL);
        QTest::qWait(3 * MachineView::kFrameMs);
        QCOMPARE(b.reg(AL), al);
    }

    // A selection made after the text was changed counts the line breaks of the text as it now
    // stands, two characters each.
    void selectionAfterAnEditCountsTheNewLineBreaks() {
        b.start();
        MainWindow& f = b.form();
        b.type({"; c", "MOV AL,5", "END"});
        Bench::click(f.ui().assembleButton);
        QCOMPARE(b.selected(), QStringLiteral("MOV AL,5"));
        // A blank line in front: the instruction at 00 (source position 5, 8 long) now starts on
        // the line break before it.
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_Return);
        Bench::click(f.ui().resetButton);
        QCOMPARE(b.selected(), QString(QChar::ParagraphSeparator) + "MOV AL");
    }

    void statusNamesTheTextNowSelected() {
        // After an edit that is not assembled yet, the status line names what the editor selects.
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        Bench::click(f.ui().assembleButton);
        QTextCursor c = f.ui().sourceEditor->textCursor();
        c.setPosition(7);
        c.setPosition(8, QTextCursor::KeepAnchor);
        c.insertText(QStringLiteral("7"));
        Bench::click(f.ui().resetButton);
        QCOMPARE(b.selected(), QStringLiteral("MOV AL,7"));
        QCOMPARE(b.status(), QStringLiteral(" MOV AL,7"));
    }

    void slowAndFast() {
        b.start();
        MainWindow& f = b.form();
        QList<int> slow, fast;
        for (int i = 0; i < 4; ++i) {
            Bench::click(f.ui().slowButton);
            slow << f.ui().cpuClock->interval();
        }
        QCOMPARE(slow, QList<int>({2000, 4000, 4096, 4096}));
        f.ui().cpuClock->setInterval(1000);
        for (int i = 0; i < 10; ++i) {
            Bench::click(f.ui().fastButton);
            fast << f.ui().cpuClock->interval();
        }
        QCOMPARE(fast, QList<int>({500, 250, 125, 62, 31, 15, 7, 3, 2, 2}));
    }

    void editButtonAfterStep() {
        b.start();
        MainWindow& f = b.form();
        b.type(kAddProgram);
        Bench::click(f.ui().stepButton);
        f.ui().notebook->setCurrentIndex(2);
        QVERIFY(b.wb->windows.isVisible(Peripheral::Ram()));
        Bench::click(f.ui().editButton);
        QVERIFY(!b.wb->windows.isVisible(Peripheral::Ram()));
        QCOMPARE(f.ui().notebook->currentWidget(), f.ui().sourceEditor);
        QVERIFY(!f.ui().sourceEditor->isReadOnly());
        QCOMPARE(EditorBase(f.ui().sourceEditor), WindowColour());
        QVERIFY(!f.ui().sourceEditor->textCursor().hasSelection());
        QCOMPARE(f.ui().sourceEditor->textCursor().position(), 9); // where "ADD BL,AL" begins
    }

    void statusLine() {
        b.start();
        MainWindow& f = b.form();
        // Before any message the clearing timer changes nothing.
        f.view().statusClearTick();
        QCOMPARE(b.status(), QString());
        const std::string s76(76, 'x');
        std::string s77 = std::string(37, 'a') + std::string(6, 'b') + std::string(34, 'c');
        b.runner().showStatus(StatusKind::Stage, s76);
        QCOMPARE(b.status(), " " + QString::fromStdString(s76));
        b.runner().showStatus(StatusKind::Stage, s77);
        QCOMPARE(b.status(), " " + QString(37, 'a') + " ... " + QString(34, 'c'));
        for (int i = 0; i < 9; ++i) f.view().statusClearTick();
        QCOMPARE(b.status().size(), 77);
        f.view().statusClearTick();
        QCOMPARE(b.status(), QStringLiteral(" "));
        QCOMPARE(BackgroundOf(f.ui().statusLine), ButtonFace());
        QCOMPARE(f.view().statusTicks(), 10); // the clearing re-arms itself
    }

    void keyboardWaitOfIn00() {
        b.start();
        b.type({"IN 00", "HALT", "END"});
        // The keyboard window is modal: answer it with a key once it is up.
        QTimer::singleShot(50, [] {
            if (QWidget* w = QApplication::activeModalWidget()) QTest::keyClick(w, Qt::Key_A, Qt::NoModifier);
        });
        QTimer::singleShot(2000, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->hide(); // never hang the test
        });
        Bench::click(b.form().ui().stepButton);
        QCOMPARE(b.reg(AL), QStringLiteral("AL 01100001 61 +097"));
        QCOMPARE(b.status(), QStringLiteral(" HALT"));
    }

    void escInTheKeyboardWindowEndsTheRun() {
        b.start();
        MainWindow& f = b.form();
        for (int i = 0; i < 10; ++i) Bench::click(f.ui().fastButton);
        b.type({"START: IN 00", "JMP START", "END"});
        bool answered = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* keys = qobject_cast<KeyboardWindow*>(QApplication::activeModalWidget());
            if (!keys || answered) return;
            answered = true;
            QTest::keyClick(keys, Qt::Key_Escape);
        });
        answer.start();
        Bench::click(f.ui().runButton);
        QTRY_VERIFY(answered);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(!b.m().running());
        QVERIFY(f.ui().sourceEditor->isReadOnly()); // not a StopRun: the editor stays locked
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000000 00 +000"));
        Bench::click(f.ui().stopButton);
        QVERIFY(!f.ui().sourceEditor->isReadOnly());
    }

    void divideByZeroBox() {
        b.start();
        b.type({"MOV AL,7", "MOV BL,0", "DIV AL,BL", "END"});
        Bench::click(b.form().ui().runButton);
        for (int i = 0; i < 3; ++i) Bench::click(b.form().ui().stepButton);
        QCOMPARE(b.dialogs.asked.size(), 1);
        QCOMPARE(b.dialogs.asked[0].text, QStringLiteral("Divide by zero error."));
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
        QVERIFY(!b.m().running());
        QCOMPARE(b.reg(IP), QStringLiteral("IP 00000110 06 +006")); // the next step meets it again
    }
};

QTEST_MAIN(RunControlTests)
#include "RunControlTests.moc"
