// Debugging in the main window, driven as a user drives it: breakpoints in runs (a table of cases),
// Run to cursor (F4), Step (F8) and Step back (Shift+F8) with what they show, the keyboard window's
// Shift+F8, what ends the history, the De&bug menu and its help topic.

#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTimer>

#include "WorkbenchFixture.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "machine/RegisterText.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"

using namespace ferrule;

namespace {

const QColor kYellow(255, 255, 0);

// What the user sees of the machine: register lines and their highlights, status line, selection.
struct Seen {
    QStringList lines;
    QList<bool> highlights;
    QString status, selection;
    int16_t lastShownIP = 0;
    bool operator==(const Seen&) const = default;
};

QList<int> Marks(const Bench& b) {
    QList<int> lines;
    for (const int l : b.wb->mainWindow.ui().sourceEditor->breakpoints().lines()) lines.append(l + 1);
    return lines;
}

} // namespace

class DebugTests : public BenchTests {
    Q_OBJECT

    MainWindow& f() const { return b.form(); }
    SourceEditor* editor() const { return f().ui().sourceEditor; }
    void setSource(const QStringList& lines) const { editor()->setPlainText(lines.join(u'\n')); }
    void mark(const QList<int>& lines) const {
        for (const int l : lines) editor()->toggleBreakpoint(l - 1);
    }
    void caretTo(int line) const {
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(line - 1)));
    }
    // The editor as a run's end leaves it (Stop, HALT, an error): writable, in the window colour.
    bool editorWritable() const {
        return !editor()->isReadOnly() && editor()->palette().color(QPalette::Base) ==
                                              QApplication::palette().color(QPalette::Active, QPalette::Base);
    }
    // The editor as a Step leaves it: read-only, in the button face.
    bool editorLocked() const {
        return editor()->isReadOnly() && editor()->palette().color(QPalette::Base) ==
                                             QApplication::palette().color(QPalette::Active, QPalette::Button);
    }
    Seen seen() const {
        Seen s;
        for (int i = 0; i < 7; ++i) {
            s.lines << b.reg(i);
            s.highlights << (BackgroundOf(f().ui().registerLines[static_cast<size_t>(i)]) == kYellow);
        }
        s.status = b.status();
        s.selection = b.selected();
        s.lastShownIP = b.runner().lastShownIP();
        return s;
    }

private slots:
    void init() {
        BenchTests::init();
        b.start();
        f().setCpuInterval(2);
    }

    // Each action is followed by the status line and one register, once the machine stands still.
    void breakpointCases_data() {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QList<int>>("marks"); // lines, from 1
        QTest::addColumn<int>("shown");        // the register index in each observation
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("observed");
        QTest::addColumn<QList<int>>("marksAfter");
        QTest::newRow("lineWithoutCodeMovesToTheNextWithCode")
            << QStringList{"; counts", "START: MOV AL,1", "", "\tINC AL", "\tHALT", "\tEND"} << QList<int>{3} << int(AL)
            << QStringList{"run"} << QStringList{" Breakpoint at line 4. AL=01"} << QList<int>{4};
        QTest::newRow("dbLine") << QStringList{"\tJMP GO", "\tDB 41", "GO:\tINC AL", "\tHALT", "\tEND"} << QList<int>{2}
                                << int(AL) << QStringList{"run", "continue"}
                                << QStringList{" Breakpoint at line 3. AL=00", " END  Program has halted. AL=01"}
                                << QList<int>{3};
        QTest::newRow("labelAloneAndAfterTheLastCode")
            << QStringList{"\tMOV AL,2", "THERE:", "\tINC AL", "\tEND", "; done"} << QList<int>{2, 5} << int(AL)
            << QStringList{"run"} << QStringList{" Breakpoint at line 3. AL=02"} << QList<int>{3};
        QTest::newRow("firstInstructionDoesNotStopARunFrom00")
            << QStringList{"\tINC AL", "\tHALT", "\tEND"} << QList<int>{1} << int(AL) << QStringList{"run"}
            << QStringList{" END  Program has halted. AL=01"} << QList<int>{1};
        QTest::newRow("insideALoopContinueMovesOn")
            << QStringList{"\tMOV CL,3", "AGAIN:\tDEC CL", "\tJNZ AGAIN", "\tHALT", "\tEND"} << QList<int>{2} << int(CL)
            << QStringList{"run", "continue", "continue", "continue"}
            << QStringList{" Breakpoint at line 2. CL=03", " Breakpoint at line 2. CL=02",
                           " Breakpoint at line 2. CL=01", " END  Program has halted. CL=00"}
            << QList<int>{2};
        QTest::newRow("stepBackAtABreakpoint")
            << QStringList{"\tMOV CL,3", "AGAIN:\tDEC CL", "\tJNZ AGAIN", "\tHALT", "\tEND"} << QList<int>{2} << int(CL)
            << QStringList{"run", "continue", "back"}
            << QStringList{" Breakpoint at line 2. CL=03", " Breakpoint at line 2. CL=02", " JNZ AGAIN CL=02"}
            << QList<int>{2};
        QTest::newRow("aSingleStepIgnoresThem")
            << QStringList{"\tINC AL", "\tINC AL", "\tINC AL", "\tHALT", "\tEND"} << QList<int>{2, 3} << int(AL)
            << QStringList{"step", "step", "step"} << QStringList{" INC AL AL=01", " INC AL AL=02", " HALT AL=03"}
            << QList<int>{2, 3};
        QTest::newRow("inAnInterruptRoutine")
            << QStringList{"\tJMP START", "\tDB 10",       "\tORG 10",   "\tINC BL", "\tIRET",
                           "START:\tSTI", "LOOP:\tINC AL", "\tJMP LOOP", "\tEND"}
            << QList<int>{4} << int(BL) << QStringList{"run", "continue"}
            << QStringList{" Breakpoint at line 4. BL=00", " Breakpoint at line 4. BL=01"} << QList<int>{4};
        QTest::newRow("movedByAnEdit") << QStringList{"\tMOV AL,1", "\tINC AL", "\tHALT", "\tEND"} << QList<int>{2}
                                       << int(AL) << QStringList{"insertLineAtTop", "run"}
                                       << QStringList{"", " Breakpoint at line 3. AL=01"} << QList<int>{3};
        QTest::newRow("aFailedAssembleMovesNothing")
            << QStringList{"\tMOV AL,1", "", "\tFOO", "\tEND"} << QList<int>{2} << int(AL) << QStringList{"assemble"}
            << QStringList{" Expected a comment, label or machine instruction.  Got FOO. AL=00"} << QList<int>{2};
        // RET to 30, a filler cell with no source line: no mark can stop there; its 00 halts.
        QTest::newRow("intoTheFillerCells")
            << QStringList{"\tMOV BL,30", "\tPUSH BL", "\tRET", "\tEND"} << QList<int>{1, 2, 3, 4} << int(IP)
            << QStringList{"run", "continue", "continue"}
            << QStringList{" Breakpoint at line 2. IP=03", " Breakpoint at line 3. IP=05",
                           " Breakpoint at line 3. IP=30"}
            << QList<int>{1, 2, 3, 4};
    }
    void breakpointCases() {
        QFETCH(QStringList, source);
        QFETCH(QList<int>, marks);
        QFETCH(int, shown);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, observed);
        QFETCH(QList<int>, marksAfter);
        f().setHardwareInterval(30);
        setSource(source);
        mark(marks);
        QStringList got;
        for (const QString& action : actions) {
            if (action == "run") Bench::click(f().ui().runButton);
            if (action == "continue") Bench::click(f().ui().continueButton);
            if (action == "step") QTest::keyClick(editor(), Qt::Key_F8);
            if (action == "back") QTest::keyClick(editor(), Qt::Key_F8, Qt::ShiftModifier);
            if (action == "assemble") Bench::click(f().ui().assembleButton);
            if (action == "insertLineAtTop") {
                QTextCursor(editor()->document()).insertText(QStringLiteral("; added\n"));
                got << "";
                continue;
            }
            QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
            got << b.status() + " " + QString::fromLatin1(kRegisterNames[static_cast<size_t>(shown)]) + "=" +
                       QString::fromStdString(HexByte(b.m().reg(shown)));
            if (f().breaksAt(b.m().ip()) && b.status().startsWith(" Breakpoint")) {
                // The instruction is selected as after a Step; the run ended, so the editor is writable.
                QVERIFY(editorWritable());
                QCOMPARE(BackgroundOf(f().ui().statusLine), QApplication::palette().color(QPalette::Button));
                QCOMPARE(TextColourOf(f().ui().statusLine), QColor(0, 0, 0));
                const SourceSpan span = b.runner().cellSpan(b.m().ip());
                QCOMPARE(f().view().selectedSourceText(), b.runner().sourceTextOf(span));
            }
        }
        QCOMPARE(got, observed);
        QCOMPARE(Marks(b), marksAfter);
    }

    void runToCursorStopsAtTheCaretsLine() {
        setSource(
            {"\tMOV CL,3", "AGAIN:\tDEC CL", "", "; here", "\tINC DL", "\tJNZ AGAIN", "\tHALT", "\tEND", "; after"});
        caretTo(3); // a blank line: the next line with code is "INC DL"
        QTest::keyClick(editor(), Qt::Key_F4);
        QVERIFY(b.m().running());
        QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
        QCOMPARE(b.m().ip(), 0x05);
        QCOMPARE(b.status(), QStringLiteral(" INC DL")); // as after a Step
        QCOMPARE(b.selected(), QStringLiteral("INC DL"));
        QVERIFY(editorWritable()); // the run ended
        // From the target itself it runs round the loop and stops there again.
        QTest::keyClick(editor(), Qt::Key_F4);
        QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
        QCOMPARE(b.m().ip(), 0x05);
        QCOMPARE(b.m().reg(DL), 1);
        // A breakpoint on the way stops it first.
        mark({2});
        caretTo(7);
        QTest::keyClick(editor(), Qt::Key_F4);
        QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
        QCOMPARE(b.status(), QStringLiteral(" Breakpoint at line 2."));
        // Below the last line with code there is nothing to run to: a beep, and nothing runs.
        const int beeps = f().view().beeps();
        caretTo(9);
        QTest::keyClick(editor(), Qt::Key_F4);
        QVERIFY(!b.m().running());
        QCOMPARE(f().view().beeps(), beeps + 1);
    }

    // Step back shows exactly what the step before showed: register lines and highlights, status,
    // selection, the last-shown IP; across CALL and RET and past a division by zero.
    void stepAndStepBackShowTheSameStates() {
        setSource({"\tMOV AL,6", "\tCALL 20", "\tMOV BL,0", "\tDIV AL,BL", "\tHALT", "\tORG 20", "\tINC AL", "\tRET",
                   "\tEND"});
        QList<Seen> states;
        f().ui().notebook->setCurrentWidget(f().ui().listView); // F8 acts whatever has the focus
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(f().ui().listView, Qt::Key_F8);
            states << seen();
        }
        QCOMPARE(b.dialogs.texts(), QStringList{"Divide by zero error."}); // the sixth step
        QCOMPARE(b.m().ip(), 0x08);                                        // the division stays next
        QCOMPARE(f().history().size(), size_t{6}); // it executed nothing, and is taken back on its own
        for (int i = 4; i >= 0; --i) {
            QTest::keyClick(f().ui().listView, Qt::Key_F8, Qt::ShiftModifier);
            QCOMPARE(seen(), states[i]);
            QVERIFY(editor()->isReadOnly());
        }
        QTest::keyClick(f().ui().listView, Qt::Key_F8, Qt::ShiftModifier); // MOV AL,6
        // At the start of the history: a beep, the message, and nothing else changes.
        const int beeps = f().view().beeps();
        QTest::keyClick(f().ui().listView, Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(f().view().beeps(), beeps + 1);
        QCOMPARE(b.status(), QStringLiteral(" No earlier step."));
        QCOMPARE(b.reg(AL), QStringLiteral("AL 00000000 00 +000")); // before MOV AL,6
        // Forward again: the same states.
        QTest::keyClick(f().ui().listView, Qt::Key_F8);
        QTest::keyClick(f().ui().listView, Qt::Key_F8);
        QCOMPARE(seen(), states[1]);
    }

    // A division by zero executes nothing, and step back takes back that step alone: the display
    // comes back to the state before it, with the division still next.
    void stepBackAfterADivisionByZeroTakesBackOneStep() {
        setSource({"\tMOV AL,05", "\tMOV BL,00", "\tDIV AL,BL", "\tMOV DL,07", "\tHALT", "\tEND"});
        Bench::click(f().ui().assembleButton);
        QTest::keyClick(editor(), Qt::Key_F8);
        QTest::keyClick(editor(), Qt::Key_F8);
        const Seen beforeDivision = seen();
        QCOMPARE(b.m().ip(), 0x06);
        QCOMPARE(beforeDivision.highlights, (QList<bool>{false, true, false, false, true, false, false}));
        QCOMPARE(beforeDivision.selection, QStringLiteral("DIV AL,BL"));
        QTest::keyClick(editor(), Qt::Key_F8);
        QCOMPARE(b.dialogs.texts(), QStringList{"Divide by zero error."});
        QTest::keyClick(editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(b.m().ip(), 0x06);
        QCOMPARE(seen(), beforeDivision);
        // Forward again: the same division, and the same box.
        QTest::keyClick(editor(), Qt::Key_F8);
        QCOMPARE(b.dialogs.texts(), (QStringList{"Divide by zero error.", "Divide by zero error."}));
        QCOMPARE(b.m().ip(), 0x06);
        QCOMPARE(b.reg(DL), QStringLiteral("DL 00000000 00 +000"));
    }

    // Each device window shows its model as before the step: the same picture, pixel for pixel; a
    // window the forward step opened stays open.
    void stepBackRedrawsTheDevices() {
        f().setOneWindowAtATime(false);
        // The room's temperature follows its own clock, which a step back leaves alone: held here,
        // so that the thermometer's picture stays the same between the steps.
        b.wb->windows.deviceAs<HeaterWindow>(DeviceId::Heater)->timer->stop();
        setSource({"\tMOV AL,84", "\tOUT 01", "\tMOV AL,FA", "\tOUT 02", "\tMOV AL,4F", "\tOUT 04", "\tMOV AL,03",
                   "\tOUT 05", "\tMOV AL,80", "\tOUT 03", "\tMOV [C0],AL", "\tMOV AL,FF", "\tOUT 04", "\tHALT",
                   "\tEND"});
        const QList<DeviceId> devices{DeviceId::TrafficLights, DeviceId::SevenSegment, DeviceId::Maze,
                                      DeviceId::Stepper,       DeviceId::Heater,       DeviceId::Vdu};
        const auto looks = [&] {
            QList<QImage> images;
            for (DeviceId id : devices) images << b.wb->windows.window(id)->grab().toImage();
            return images;
        };
        QTest::keyClick(editor(), Qt::Key_F8); // MOV AL,84: the RAM window only
        for (DeviceId id : devices) b.wb->windows.showPeripheral(id);
        QList<QList<QImage>> before;
        for (int i = 0; i < 12; ++i) {
            before << looks();
            QTest::keyClick(editor(), Qt::Key_F8);
        }
        for (int i = 11; i >= 0; --i) {
            QTest::keyClick(editor(), Qt::Key_F8, Qt::ShiftModifier);
            const QList<QImage> now = looks();
            for (qsizetype k = 0; k < devices.size(); ++k)
                QVERIFY2(now[k] == before[i][k], qPrintable(QStringLiteral("window %1 after taking back step %2")
                                                                .arg(DeviceWindowOf(devices[k]).caption)
                                                                .arg(i + 2)));
        }
        for (DeviceId id : devices) QVERIFY(b.wb->windows.isVisible(id));
    }

    void shiftF8DuringARunStopsItAndStepsBackOnce() {
        setSource({"START:\tINC AL", "\tJMP START", "\tEND"});
        Bench::click(f().ui().runButton);
        QTRY_VERIFY(b.m().reg(AL) > 5);
        QTest::keyClick(editor(), Qt::Key_F8, Qt::ShiftModifier);
        QVERIFY(!b.m().running());
        QVERIFY(editorWritable()); // it ended the run as Stop does
        const int16_t al = b.m().reg(AL);
        const int ip = b.m().ip();
        QTest::qWait(30);
        QCOMPARE(b.m().reg(AL), al); // stopped
        QTest::keyClick(editor(), Qt::Key_F8);
        QTest::keyClick(editor(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(b.m().ip(), ip);
        QCOMPARE(b.m().reg(AL), al);
        QVERIFY(editorLocked()); // outside a run, as after a Step
    }

    // Shift+F8 while the keyboard window waits: it closes without a key, the IN does not execute,
    // and the step before it is taken back.
    void shiftF8InTheKeyboardWindow() {
        setSource({"\tINC AL", "\tIN 00", "\tHALT", "\tEND"});
        QTest::keyClick(editor(), Qt::Key_F8);
        QTimer::singleShot(50, [] {
            if (auto* w = qobject_cast<KeyboardWindow*>(QApplication::activeModalWidget()))
                QTest::keyClick(w, Qt::Key_F8, Qt::ShiftModifier);
        });
        QTimer::singleShot(3000, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->hide(); // never hang the test
        });
        QTest::keyClick(editor(), Qt::Key_F8);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(b.m().reg(AL), 0); // INC AL taken back
        QCOMPARE(b.m().ip(), 0);
        QCOMPARE(b.selected(), QStringLiteral("INC AL"));
        QVERIFY(!b.m().running());
        QVERIFY(editorLocked()); // a single step's wait: as after a Step
    }

    // The same during a run: the run ends as Stop ends it, and the editor is writable.
    void shiftF8InTheKeyboardWindowDuringARun() {
        setSource({"\tINC AL", "\tIN 00", "\tHALT", "\tEND"});
        QTimer withdraw;
        withdraw.setInterval(20);
        QObject::connect(&withdraw, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<KeyboardWindow*>(QApplication::activeModalWidget())) {
                withdraw.stop();
                QTest::keyClick(w, Qt::Key_F8, Qt::ShiftModifier);
            }
        });
        withdraw.start();
        Bench::click(f().ui().runButton);
        QTRY_VERIFY(!withdraw.isActive());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QTRY_COMPARE(b.m().reg(AL), 0); // INC AL taken back
        QVERIFY(!b.m().running());
        QCOMPARE(b.m().ip(), 0);
        QVERIFY(editorWritable());
    }

    // Assemble, CPU Reset, Run's reset, New, Open and any edit end the history.
    void whatEndsTheHistory() {
        setSource({"\tINC AL", "\tINC AL", "\tINC AL", "\tHALT", "\tEND"});
        const auto stepTwice = [&] {
            QTest::keyClick(editor(), Qt::Key_F8);
            QTest::keyClick(editor(), Qt::Key_F8);
            return f().history().size();
        };
        QCOMPARE(stepTwice(), size_t{2});
        Bench::click(f().ui().resetButton);
        QVERIFY(f().history().empty());
        QCOMPARE(stepTwice(), size_t{2});
        Bench::click(f().ui().assembleButton);
        QVERIFY(f().history().empty());
        QCOMPARE(stepTwice(), size_t{2});
        Bench::click(f().ui().editButton);
        QTest::keyClicks(editor(), QStringLiteral(" "));
        QVERIFY(f().history().empty());
        QCOMPARE(stepTwice(), size_t{2});
        Bench::click(f().ui().runButton);
        QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
        QCOMPARE(f().history().size(), size_t{4}); // the run's own steps after its reset, HALT's included
        b.dialogs.answers = {BoxAnswer::No};
        f().newFile();
        QVERIFY(f().history().empty());
    }

    void debugMenuItemsKeysAndHelp() {
        const QList<QAction*> bar = f().menuBar()->actions();
        QStringList menus;
        for (QAction* a : bar) menus << a->text();
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&View", "De&bug", "Lab&s", "&Help"}));
        QStringList items;
        QList<QKeySequence> keys;
        for (QAction* a : f().ui().debugMenu->actions()) {
            items << a->text();
            keys << a->shortcut();
        }
        QCOMPARE(items, QStringList(
                            {"Toggle &Breakpoint", "Run to &Cursor", "&Step", "Step Bac&k", "Clear &All Breakpoints"}));
        QCOMPARE(keys,
                 QList<QKeySequence>({QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F4), QKeySequence(Qt::Key_F8),
                                      QKeySequence(Qt::SHIFT | Qt::Key_F8), QKeySequence()}));
        // Its keys leave a run running; opening it stops the run.
        setSource({"START:\tINC AL", "\tJMP START", "\tEND"});
        Bench::click(f().ui().runButton);
        QTRY_VERIFY(b.m().reg(AL) > 2);
        QTest::keyClick(editor(), Qt::Key_F5);
        QVERIFY(b.m().running());
        QCOMPARE(Marks(b), QList<int>{editor()->caretLine() + 1});
        f().ui().clearBreakpointsAction->trigger();
        QVERIFY(Marks(b).isEmpty());
        f().ui().debugMenu->popup(f().mapToGlobal(QPoint(0, 0)));
        QVERIFY(!b.m().running());
        // F1 on a highlighted item opens the topic on debugging.
        f().help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        f().ui().debugMenu->setActiveAction(f().ui().stepBackAction);
        QTest::keyClick(f().ui().debugMenu, Qt::Key_F1);
        QCOMPARE(f().help().currentTopic(), QStringLiteral("Debugging"));
        QVERIFY(!f().ui().debugMenu->isVisible());
    }

    // Breakpoints on every line of a source of 32 KiB: the marks follow the assembly, and a run
    // stops at the first instruction after its start.
    void breakpointsOnEveryLineOfA32KSource() {
        QStringList lines;
        int size = 0;
        while (size < 32 * 1024 - 64) {
            lines << QStringLiteral("; comment line %1 padding the source out to its full size").arg(lines.size());
            size += static_cast<int>(lines.last().size()) + 2;
        }
        lines << "\tINC AL"
              << "\tINC AL"
              << "\tHALT"
              << "\tEND";
        setSource(lines);
        for (int l = 0; l < editor()->blockCount(); ++l) editor()->toggleBreakpoint(l);
        Bench::click(f().ui().runButton);
        QTRY_VERIFY_WITH_TIMEOUT(!b.m().running(), 5000);
        QCOMPARE(b.status(), QStringLiteral(" Breakpoint at line %1.").arg(lines.size() - 2));
        QCOMPARE(Marks(b),
                 (QList<int>{int(lines.size()) - 3, int(lines.size()) - 2, int(lines.size()) - 1, int(lines.size())}));
    }
};

QTEST_MAIN(DebugTests)
#include "DebugTests.moc"
