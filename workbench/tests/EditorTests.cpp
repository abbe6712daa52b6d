// The source editor: its gutter (line numbers, breakpoint marks, clicks), marks that follow their
// lines through edits, the colouring that is no edit, Find and Go to Line, and the two looks on the
// configuration tab and in the settings file.

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "WorkbenchFixture.h"
#include "workbench/MachineView.h"

using namespace ferrule;

namespace {

// Relative luminance and contrast as the accessibility guidelines define them.
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour the editor gives the character at a position of a line.
QColor ColourAt(const QPlainTextEdit* e, int line, int column) {
    const QTextBlock block = e->document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length) return r.format.foreground().color();
    return Qt::black;
}

} // namespace

class EditorTests : public BenchTests {
    Q_OBJECT

    SourceEditor* editor() const { return b.form().ui().sourceEditor; }
    QList<int> marks() const {
        QList<int> lines;
        for (const int l : editor()->breakpoints().lines()) lines.append(l);
        return lines;
    }
    int lineY(int line) const {
        return editor()->cursorRect(QTextCursor(editor()->document()->findBlockByNumber(line))).center().y();
    }

private slots:
    void init() {
        BenchTests::init();
        b.start();
    }

    void gutterClicksAndF5() {
        editor()->setPlainText(QStringLiteral("MOV AL,1\nINC AL\nHALT\nEND"));
        QWidget* gutter = editor()->gutter();
        QVERIFY(gutter->isVisible());
        // The gutter takes its room from the text area, not from the window.
        QCOMPARE(editor()->viewport()->geometry().left(), gutter->geometry().right() + 1);
        QCOMPARE(editor()->parentWidget()->size(), editor()->size());
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(4, lineY(1)));
        QCOMPARE(marks(), QList<int>{1});
        // The red dot is drawn on that line and on no other.
        const QImage picture = gutter->grab().toImage();
        const auto redOn = [&](int line) {
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, lineY(line)) == SourceEditor::kMarkColour) return true;
            return false;
        };
        QVERIFY(redOn(1));
        QVERIFY(!redOn(0) && !redOn(2));
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(4, lineY(1)));
        QVERIFY(marks().isEmpty());
        // Below the last line a click marks nothing.
        QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(4, gutter->height() - 3));
        QVERIFY(marks().isEmpty());
        // F5 toggles the caret's line, also while the editor is locked.
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(2)));
        QTest::keyClick(editor(), Qt::Key_F5);
        QCOMPARE(marks(), QList<int>{2});
        Bench::click(b.form().ui().stepButton);
        QVERIFY(editor()->isReadOnly());
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(0)));
        QTest::keyClick(editor(), Qt::Key_F5);
        QCOMPARE(marks(), (QList<int>{0, 2}));
        // Marks are no part of the text: the file saved holds the source alone.
        b.dialogs.saveNames = {dir_.filePath("marked.asm")};
        b.form().saveFileAs();
        QFile saved(dir_.filePath("marked.asm"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("MOV AL,1\r\nINC AL\r\nHALT\r\nEND"));
    }

    // An edit given as the range it replaces and the text put there; marks count lines from 0.
    void marksFollowTheirLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QList<int>>("after");
        const QString t = QStringLiteral("AA\nBB\nCC\nDD"); // lines start at 0, 3, 6, 9
        QTest::newRow("enterAtTheLineStartMovesItDown") << t << QList<int>{1} << 3 << 3 << "\n" << QList<int>{2};
        QTest::newRow("enterAtTheLineEndKeepsIt") << t << QList<int>{1} << 5 << 5 << "\n" << QList<int>{1};
        QTest::newRow("enterInsideTheLineKeepsIt") << t << QList<int>{1, 3} << 4 << 4 << "\n" << QList<int>{1, 4};
        QTest::newRow("joiningKeepsTheFirstLinesMark") << t << QList<int>{1, 2, 3} << 5 << 6 << "" << QList<int>{1, 2};
        QTest::newRow("joiningDropsTheSecondLinesMark") << t << QList<int>{2} << 5 << 6 << "" << QList<int>{};
        QTest::newRow("aDeletedLineTakesItsMark") << t << QList<int>{1, 2, 3} << 3 << 6 << "" << QList<int>{1, 2};
        QTest::newRow("linesPastedAboveMoveMarksDown") << t << QList<int>{0, 1, 2} << 3 << 3 << "X\nY\n"
                                                       << QList<int>{0, 3, 4};
        QTest::newRow("aSelectionOverThreeLines") << t << QList<int>{0, 1, 2, 3} << 1 << 7 << "" << QList<int>{0, 1};
        QTest::newRow("typingInALineChangesNothing") << t << QList<int>{1, 3} << 4 << 5 << "zz" << QList<int>{1, 3};
        QTest::newRow("replacingTheWholeTextDropsAll") << t << QList<int>{0, 3} << 0 << 11 << "NEW" << QList<int>{};
    }
    void marksFollowTheirLines() {
        QFETCH(QString, text);
        QFETCH(QList<int>, before);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, inserted);
        QFETCH(QList<int>, after);
        editor()->setPlainText(text);
        for (const int l : before) editor()->toggleBreakpoint(l);
        QTextCursor c(editor()->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.insertText(inserted);
        QCOMPARE(marks(), after);
        // Undo gives the text back with the marks it had; Redo takes the edit again, marks and all.
        editor()->undo();
        QCOMPARE(editor()->toPlainText(), text);
        QCOMPARE(marks(), before);
        editor()->redo();
        QCOMPARE(marks(), after);
        editor()->undo();
        QCOMPARE(marks(), before);
    }

    // As the user does it: a marked line deleted with the keyboard, then Ctrl+Z. A mark set after the
    // deletion stays; loading a text is no step to undo, and brings no earlier mark back.
    void undoBringsADeletedLinesMarkBack() {
        editor()->setPlainText(QStringLiteral("MOV AL,1\nINC AL\nHALT\nEND"));
        editor()->toggleBreakpoint(1);
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(1)));
        QTest::keyClick(editor(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(editor()->toPlainText(), QStringLiteral("MOV AL,1\nHALT\nEND"));
        QCOMPARE(marks(), QList<int>{});
        editor()->toggleBreakpoint(2);
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->toPlainText(), QStringLiteral("MOV AL,1\nINC AL\nHALT\nEND"));
        QCOMPARE(marks(), (QList<int>{1, 3}));
        editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(1)));
        QTest::keyClick(editor(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(marks(), QList<int>{2});
        editor()->setPlainText(QStringLiteral("A\nB\nC"));
        QCOMPARE(marks(), QList<int>{});
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(marks(), QList<int>{});
    }

    // Colouring follows the tokenizer's cuts, is readable on white and on the locked grey, and is
    // no edit: it sets neither the modified mark nor the source changed, and keeps the history.
    void colouringIsNoEdit() {
        const SourceEditor* e = editor();
        b.type({"START: MOV AL,[C0] ; go", "\tJNZ START", "\tDB \"Hi\"", "\tEND"});
        Bench::click(b.form().ui().assembleButton);
        QTRY_COMPARE(ColourAt(e, 0, 7), SourceEditor::ColourOf(PieceKind::Mnemonic));
        QCOMPARE(ColourAt(e, 0, 0), SourceEditor::ColourOf(PieceKind::Label));
        QCOMPARE(ColourAt(e, 0, 11), SourceEditor::ColourOf(PieceKind::Register));
        QCOMPARE(ColourAt(e, 0, 15), SourceEditor::ColourOf(PieceKind::Number));
        QCOMPARE(ColourAt(e, 0, 20), SourceEditor::ColourOf(PieceKind::Comment));
        QCOMPARE(ColourAt(e, 1, 5), SourceEditor::ColourOf(PieceKind::Label));
        QCOMPARE(ColourAt(e, 2, 5), SourceEditor::ColourOf(PieceKind::String));
        for (PieceKind k : {PieceKind::Mnemonic, PieceKind::Register, PieceKind::Number, PieceKind::Label,
                            PieceKind::Comment, PieceKind::String}) {
            QVERIFY(Contrast(SourceEditor::ColourOf(k), QApplication::palette().color(QPalette::Base)) >= 4.5);
            QVERIFY(Contrast(SourceEditor::ColourOf(k), QApplication::palette().color(QPalette::Button)) >= 4.5);
        }
        e->document()->setModified(false);
        Bench::click(b.form().ui().stepButton);
        QCOMPARE(b.form().history().size(), size_t{1});
        const QString status = b.status();
        QTest::mouseClick(b.form().ui().syntaxColouringCheckBox, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(!b.form().syntaxColouring());
        QCOMPARE(ColourAt(e, 0, 7), QColor(Qt::black));
        QTest::mouseClick(b.form().ui().syntaxColouringCheckBox, Qt::LeftButton, {}, QPoint(5, 8));
        QTRY_COMPARE(ColourAt(e, 0, 7), SourceEditor::ColourOf(PieceKind::Mnemonic));
        QVERIFY(!b.runner().sourceChanged());
        QVERIFY(!e->document()->isModified());
        QCOMPARE(b.form().history().size(), size_t{1});
        Bench::click(b.form().ui().stepButton); // no assembly in between
        QCOMPARE(b.form().history().size(), size_t{2});
        QVERIFY(status != b.status());
    }

    void findAndGoToLine() {
        editor()->setPlainText(QStringLiteral("MOV AL,1\nmov bl,2\nADD AL,BL\nEND"));
        editor()->moveCursor(QTextCursor::Start);
        b.dialogs.findTexts = {QStringLiteral("MOV")};
        b.form().ui().findAction->trigger();
        QCOMPARE(editor()->textCursor().selectionStart(), 0);
        QTest::keyClick(editor(), Qt::Key_F3); // case-blind
        QCOMPARE(b.selected(), QStringLiteral("mov"));
        QCOMPARE(editor()->textCursor().selectionStart(), 9);
        QTest::keyClick(editor(), Qt::Key_F3); // round past the end
        QCOMPARE(editor()->textCursor().selectionStart(), 0);
        // No match: a beep, the text looked for on the status line, and nothing moves.
        const int beeps = b.form().view().beeps();
        b.dialogs.findTexts = {QStringLiteral("XOR")};
        QTest::keyClick(editor(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(b.form().view().beeps(), beeps + 1);
        QCOMPARE(b.status(), QStringLiteral(" Not found: XOR"));
        QCOMPARE(editor()->textCursor().selectionStart(), 0);
        QCOMPARE(b.selected(), QStringLiteral("MOV"));
        b.runner().showStatus(StatusKind::Plain, "");
        QTest::keyClick(editor(), Qt::Key_F3); // and again for Find Next
        QCOMPARE(b.form().view().beeps(), beeps + 2);
        QCOMPARE(b.status(), QStringLiteral(" Not found: XOR"));
        QCOMPARE(b.selected(), QStringLiteral("MOV"));
        // Go to Line offers 1 to the line count and puts the caret at the line's start.
        b.dialogs.lineNumbers = {3};
        QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(b.dialogs.lineProposals, (QList<QPair<int, int>>{{1, 4}}));
        QCOMPARE(editor()->textCursor().position(), 18);
        QVERIFY(!editor()->textCursor().hasSelection());
        b.form().ui().goToLineAction->trigger(); // cancelled: nothing moves
        QCOMPARE(editor()->textCursor().position(), 18);
    }

    void looksOnTheConfigurationTabAndInTheSettings() {
        const MainWindowUi& ui = b.form().ui();
        QCOMPARE(ui.lineNumbersCheckBox->text(), QStringLiteral("Line numbers"));
        QCOMPARE(ui.syntaxColouringCheckBox->text(), QStringLiteral("Syntax colouring"));
        QVERIFY(ui.lineNumbersCheckBox->isChecked() && ui.syntaxColouringCheckBox->isChecked());
        // Below the present controls.
        QVERIFY(ui.lineNumbersCheckBox->geometry().top() > ui.printPauseCheckBox->geometry().bottom());
        QVERIFY(ui.syntaxColouringCheckBox->geometry().top() > ui.lineNumbersCheckBox->geometry().bottom());
        const int wide = editor()->gutter()->width();
        QTest::mouseClick(ui.lineNumbersCheckBox, Qt::LeftButton, {}, QPoint(5, 8));
        QVERIFY(editor()->gutter()->width() < wide); // the marks' column stays
        QVERIFY(editor()->gutter()->width() > 0);
        b.form().saveSettings();
        const QString ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI";
        QFile written(ini);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(text.contains("[Editor]\nLineNumbers=0\nSyntaxColouring=1"), text);
        QVERIFY(text.indexOf("[PrintPause]") < text.indexOf("[Editor]"));
        written.close();
        // At the next start the file's looks apply.
        b.stop();
        b.start();
        QVERIFY(!b.form().lineNumbers());
        QVERIFY(!b.form().ui().lineNumbersCheckBox->isChecked());
        QVERIFY(!editor()->lineNumbersShown());
        QVERIFY(QFile::remove(ini));
    }
};

QTEST_MAIN(EditorTests)
#include "EditorTests.moc"
