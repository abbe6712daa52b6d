// The main window driven as a user drives it: its layout at start-up, buttons, menus and picture
// hints, the clipboard, the RAM view keys and the configuration tab, printing and F1. Run control is
// in RunControlTests.cpp, the settings file at start-up in WindowSettingsTests.cpp.

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

#include "WorkbenchFixture.h"
#include "devices/memory/MemoryWindow.h"
#include "settings/Settings.h"
#include "workbench/AboutBox.h"
#include "workbench/HelpViewer.h"
#include "workbench/MachineView.h"

using namespace ferrule;

// Checks a running workbench from the outside, by its widgets, its clipboard and the dialogs it
// asked for. A test first calls b.start(), because the accessors of b reach through the workbench
// it creates, then sends clicks, keys or menu triggers and compares what the widgets and windows
// show. Before a test the base class resets the scripted answers, and afterwards it destroys the
// workbench, so windows and editor text do not carry over. The scratch folder does: one folder
// serves the whole class.
class WorkbenchTests : public BenchTests {
    Q_OBJECT

private slots:
    // Stands first on purpose or not, it relies on that place: Qt Test runs the slots in their
    // declared order and the folder is shared, so here no earlier test can have left a settings
    // file that would change the defaults.
    void startUpLayout() {
        b.start();
        MainWindow& f = b.form();
        QCOMPARE(f.windowTitle(), QStringLiteral("Untitled"));
        // Each line shows one byte as binary, hexadecimal and signed decimal. SP starts at BF,
        // which is 191 unsigned and 191 - 256 = -65 signed. The order of the list is the index
        // order of registerLines.
        const QStringList lines{"AL 00000000 00 +000", "BL 00000000 00 +000", "CL 00000000 00 +000",
                                "DL 00000000 00 +000", "IP 00000000 00 +000", "SP 10111111 BF -065",
                                "SR 00000000 00 +000"};
        for (int i = 0; i < 7; ++i) QCOMPARE(b.reg(i), lines[i]);
        QCOMPARE(f.ui().flagsLabel->text(), QStringLiteral("      ISOZ"));
        // These are the sizes at 100%. ZoomTests.cpp expects the same rectangle doubled, (292, 74,
        // 154, 30), so a layout change here has to be made there too.
        QCOMPARE(f.ui().registerLines[SR]->geometry(), QRect(146, 37, 77, 15));
        QCOMPARE(f.ui().panelTop->height(), 92);
        QCOMPARE(f.ui().statusLine->width(), f.ui().panelTop->width() - 2);
        // Without a settings file the CPU clock ticks every second, on a precise timer.
        QCOMPARE(f.ui().cpuClock->interval(), 1000);
        QCOMPARE(f.ui().cpuClock->timerType(), Qt::PreciseTimer);
        QVERIFY(f.ui().cpuClock->isActive());
        QCOMPARE(f.ui().statusClear->interval(), 1000);
        QCOMPARE(b.wb->hardwareTimer.interval(), 5000);
        // The title gives the interval in seconds while the timer holds milliseconds: 5000 becomes
        // 5.
        QCOMPARE(f.ui().hardwareTimerBox->title(), QStringLiteral("Hardware Timer Interval = 5 Seconds"));
        QVERIFY(f.ui().oneWindowCheckBox->isChecked());
        QVERIFY(!f.ui().printPauseCheckBox->isChecked());
        QCOMPARE(f.ui().notebook->currentWidget(), f.ui().sourceEditor);
        QCOMPARE(QApplication::focusWidget(), f.ui().sourceEditor);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.ui().notebook->tabText(i), QStringList({"So&urce", "L&ist File", "Confi&guration"})[i]);
        // The list type is spelled out because the elements are of two kinds, DeviceId values and
        // the Peripheral from Ram(). A plain braced list has no single type to deduce; here each
        // element converts to Peripheral.
        for (Peripheral p :
             std::initializer_list<Peripheral>{DeviceId::TrafficLights, DeviceId::SevenSegment, DeviceId::Stepper,
                                               DeviceId::Maze, DeviceId::Heater, DeviceId::Vdu, Peripheral::Ram()})
            QVERIFY(!b.wb->windows.isVisible(p));
        // The box is built at start-up and stays hidden. The null check comes first because a
        // failed QVERIFY leaves the test before the pointer is used.
        QVERIFY(f.aboutBox() != nullptr);
        QVERIFY(!f.aboutBox()->isVisible());
        QCOMPARE(f.aboutBox()->windowTitle(), QStringLiteral("About"));
        QCOMPARE(f.aboutBox()->productName->text(), QStringLiteral("Ferrule - Version 2.1"));
        QVERIFY(f.aboutBox()->okButton->isDefault());
        // A second activation loads nothing.
        f.ui().sourceEditor->setPlainText("kept");
        // start() has already brought about the first activation, by the window event or, when the
        // window does not become active, by calling this same method. The marker text would be
        // lost if the start-up work ran again.
        f.activateFirstTime();
        QCOMPARE(f.editorText(), QStringLiteral("kept"));
    }

    // Qt Test pairs this function with buttonsAndMenus by the _data suffix and runs that test once
    // per row, with a new workbench each time. The values of a row must follow the order and types
    // of the columns.
    void buttonsAndMenus_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QRect>("place");
        QTest::newRow("edit") << "ButtonEdit"
                              << "E&dit"
                              << "EDIT SOURCE CODE" << QRect(361, 3, 60, 23);
        QTest::newRow("assemble") << "ButtonAssemble"
                                  << "&Assemble"
                                  << "TRANSLATE SOURCE CODE TO MACHINE CODE" << QRect(361, 26, 60, 23);
        QTest::newRow("step") << "ButtonStep"
                              << "Ste&p"
                              << "SINGLE STEP PROGRAM" << QRect(361, 49, 60, 23);
        QTest::newRow("run") << "ButtonRun"
                             << "&Run F9"
                             << "CONTINUOUS PROGRAM RUN" << QRect(422, 3, 69, 23);
        // Slow and Fast share the width of Run above them: 34 + 35 = 69, with Fast starting at 422
        // + 34 = 456.
        QTest::newRow("slow") << "ButtonSlow"
                              << "S&low"
                              << "SLOW DOWN CPU CLOCK" << QRect(422, 26, 34, 23);
        QTest::newRow("fast") << "ButtonFast"
                              << "Fas&t"
                              << "SPEED UP CPU CLOCK" << QRect(456, 26, 35, 23);
        QTest::newRow("stop") << "ButtonStop"
                              << "St&op"
                              << "STOP CONTINUOUS RUN" << QRect(422, 49, 69, 23);
        QTest::newRow("continue") << "ButtonContinuous"
                                  << "Co&ntinue"
                                  << "RESUME CONTINUOUS RUN" << QRect(492, 3, 68, 23);
        QTest::newRow("reset") << "ButtonReset"
                               << "&CPU Reset"
                               << "RESET THE CPU" << QRect(492, 26, 68, 23);
        QTest::newRow("ram") << "ButtonShowRam"
                             << "Show Ra&m"
                             << "SHOW RAM CONTENTS" << QRect(492, 49, 68, 23);
    }
    void buttonsAndMenus() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QRect, place);
        b.start();
        // The lookup goes by object name, so renaming a button's object breaks its row even when
        // the caption stays the same.
        auto* button = b.form().ui().panelTop->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->geometry(), place);
    }

    void menuItemsAndPictureHints() {
        b.start();
        MainWindow& f = b.form();
        // Turns a menu into a list of captions with "-" for a separator, so one comparison covers
        // the wording, the order and the grouping.
        const auto captions = [](QMenu* menu) {
            QStringList t;
            for (QAction* a : menu->actions()) t << (a->isSeparator() ? "-" : a->text());
            return t;
        };
        QCOMPARE(captions(f.ui().fileMenu),
                 QStringList({"&New", "-", "&Open", "Open Exa&mple...", "&Save", "Save &As", "-", "&Print Source Code",
                              "Print &List File", "Print S&etup", "-", "E&xit"}));
        QCOMPARE(captions(f.ui().editMenu),
                 QStringList({"&Copy", "Cu&t", "&Paste", "-", "&Find...", "Find &Next", "&Go to Line..."}));
        QCOMPARE(
            captions(f.ui().viewMenu),
            QStringList({"&VDU", "&Traffic Lights", "Seven Segment &Displays", "&Heater and Thermostat", "&Maze",
                         "&Stepper Motor", "&Ram", "-", "Zoom &In", "Zoom &Out", "&Actual Size", "-", "&Colours"}));
        QCOMPARE(captions(f.ui().helpMenu), QStringList({"&Contents", "-", "&About"}));
        QCOMPARE(f.ui().openAction->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(f.ui().saveAction->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(f.ui().cutAction->shortcut(), QKeySequence("Ctrl+X"));
        const QStringList hints{"FILE OPEN   CTRL+O",
                                "FILE SAVE   CTRL+S",
                                "FILE NEW",
                                "SHOW VDU SCREEN",
                                "SHOW TRAFFIC LIGHTS",
                                "SHOW SEVEN SEGMENT DISPLAYS",
                                "SHOW HEATER AND THERMOSTAT",
                                "SHOW MAZE",
                                "SHOW STEPPER MOTOR"};
        // Runs parallel to hints: the same index must mean the same button in both lists.
        const QList<QToolButton*> glyphs{f.ui().fileOpenButton,
                                         f.ui().fileSaveButton,
                                         f.ui().fileNewButton,
                                         b.deviceButton(DeviceId::Vdu),
                                         b.deviceButton(DeviceId::TrafficLights),
                                         b.deviceButton(DeviceId::SevenSegment),
                                         b.deviceButton(DeviceId::Heater),
                                         b.deviceButton(DeviceId::Maze),
                                         b.deviceButton(DeviceId::Stepper)};
        // The buttons form a grid of three by three, filled row by row in steps of 24 across and
        // 23 down. For i = 5, the seven segment button, column 2 and row 1 give (336, 26).
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(glyphs[i]->toolTip(), hints[i]);
            QCOMPARE(glyphs[i]->geometry(), QRect(288 + 24 * (i % 3), 3 + 23 * (i / 3), 23, 23));
        }
        // The maze picture button shows the maze; with one window at a time, the VDU then closes it.
        QTest::mouseClick(b.deviceButton(DeviceId::Maze), Qt::LeftButton);
        QVERIFY(b.wb->windows.isVisible(DeviceId::Maze));
        b.deviceAction(DeviceId::Vdu)->trigger();
        QVERIFY(b.wb->windows.isVisible(DeviceId::Vdu));
        QVERIFY(!b.wb->windows.isVisible(DeviceId::Maze));
    }

    void clipboardFollowsTheTab() {
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        Bench::click(f.ui().assembleButton);
        QApplication::clipboard()->setText("before");
        // On the list tab, Ctrl+C copies nothing, also inside the list view.
        f.ui().notebook->setCurrentWidget(f.ui().listView);
        // With text selected in the list view, an unchanged clipboard shows that the copy was
        // refused, not that there was nothing to copy.
        f.ui().listView->selectAll();
        QTest::keyClick(f.ui().listView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // The menu action is tried as well as the key, since a key press can be handled by the
        // focused view itself.
        f.ui().copyAction->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // On the source tab it copies the selection; Cut on a locked editor removes nothing.
        f.ui().notebook->setCurrentWidget(f.ui().sourceEditor);
        // Nothing in the test selects this text: the workbench leaves the first source line
        // selected after assembling.
        QCOMPARE(b.selected(), QStringLiteral("MOV AL,5"));
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("MOV AL,5"));
        // Stepping locks the editor, which the Cut below depends on.
        Bench::click(f.ui().stepButton);
        f.ui().sourceEditor->selectAll();
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nEND"));
        // Writable again, Cut copies then deletes; Paste inserts at the caret.
        Bench::click(f.ui().editButton);
        f.ui().sourceEditor->selectAll();
        f.ui().cutAction->trigger();
        QCOMPARE(f.editorText(), QString());
        f.ui().pasteAction->trigger();
        f.ui().pasteAction->trigger();
        // The copied text has no line end after END, and the caret stands behind the first paste,
        // so the second one continues on the same line.
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nENDMOV AL,5\nEND"));
    }

    void ramViewKeysAndConfiguration() {
        b.start();
        MainWindow& f = b.form();
        // A button's Alt key clicks it (after its short press animation).
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(b.status(), QStringLiteral(" Nothing to assemble."));
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(int(b.wb->windows.memory()->view()), int(MemoryView::Source));
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_Y, Qt::AltModifier);
        // The view was Source just before, so this wait cannot pass on the old state.
        QTRY_COMPARE(int(b.wb->windows.memory()->view()), int(MemoryView::Ascii));
        QVERIFY(!b.wb->windows.isVisible(Peripheral::Ram())); // they only prepare the view

        Bench::click(f.ui().intervalIncreaseButton);
        QCOMPARE(f.hardwareTimerInterval(), 6000);
        QCOMPARE(b.wb->hardwareTimer.interval(), 6000);
        QCOMPARE(f.ui().hardwareTimerBox->title(), QStringLiteral("Hardware Timer Interval = 6 Seconds"));
        // Eight steps of one second down from 6000 would go below zero; the interval has to stop
        // at 1000.
        for (int i = 0; i < 8; ++i) Bench::click(f.ui().intervalReduceButton);
        QCOMPARE(f.hardwareTimerInterval(), 1000);
        // Clicks near the left edge, on the box itself. The default is the middle of the widget,
        // which is much wider than its text, and a click there may miss.
        QTest::mouseClick(f.ui().oneWindowCheckBox, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!f.oneWindowAtATime());
        // The window manager object has its own flag, so the setting must reach it and not only
        // the check box.
        QVERIFY(!b.wb->windows.oneWindowAtATime);
        b.deviceAction(DeviceId::Maze)->trigger();
        b.deviceAction(DeviceId::Heater)->trigger();
        QVERIFY(b.wb->windows.isVisible(DeviceId::Maze));
        QVERIFY(b.wb->windows.isVisible(DeviceId::Heater));
    }

    void printingAsksTheDialogs() {
        b.start();
        MainWindow& f = b.form();
        f.ui().printSourceAction->trigger();
        // Compares the whole list of texts, so an extra message would fail the test as well.
        QCOMPARE(b.dialogs.texts(), QStringList{"There is nothing to print."});
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Information));
        f.ui().printListFileAction->trigger(); // nothing assembled yet: an empty list
        QCOMPARE(b.dialogs.asked.size(), 2);
        b.type({"MOV AL,5", "END"});
        f.ui().printSourceAction->trigger(); // the print dialog is cancelled by the script
        // The count stays at 2: with text in the editor the "nothing to print" message no longer
        // appears.
        QCOMPARE(b.dialogs.asked.size(), 2);
    }

    void helpKeyUsesTheSelection() {
        b.start();
        MainWindow& f = b.form();
        f.help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        b.type({"\tmov AL,1", "END"});
        QTextCursor c = f.ui().sourceEditor->textCursor();
        c.setPosition(0);
        // Positions lie between characters, so 0 to 5 takes in five of them. textCursor() returned
        // a copy, and the selection takes effect only with setTextCursor below.
        c.setPosition(5, QTextCursor::KeepAnchor); // TAB and "mov" and a blank
        f.ui().sourceEditor->setTextCursor(c);
        // F1 is pressed in the list view while the selection is in the source editor: the topic
        // comes from the source whichever tab is shown.
        f.ui().notebook->setCurrentWidget(f.ui().listView);
        QTest::keyClick(f.ui().listView, Qt::Key_F1);
        // The selected tab, "mov" and blank become "MOV", so the lookup ignores the surrounding
        // white space and the case.
        QCOMPARE(f.help().currentTopic(), QStringLiteral("MOV"));
        QVERIFY(!f.ui().sourceEditor->textCursor().hasSelection());
        // The first F1 uses the selection up and moves the caret from 5 back to 0. With nothing
        // selected, the second F1 opens the contents page.
        QCOMPARE(f.ui().sourceEditor->textCursor().position(), 0);
        QTest::keyClick(f.ui().listView, Qt::Key_F1);
        QCOMPARE(f.help().currentTopic(), QStringLiteral("Contents001"));
    }
};

// Supplies a main() that creates the QApplication the widgets need. The .moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WorkbenchTests)
#include "WorkbenchTests.moc"
