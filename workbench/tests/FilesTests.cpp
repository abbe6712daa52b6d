// Source files through the main window: New, Open, Save, Save As, the command-line file, the prompts
// that protect unsaved edits, failing reads and writes, and the bytes that reach the disk.

#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>

#include <QToolButton>

#include "WorkbenchFixture.h"
#include "workbench/SourceText.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace ferrule;

namespace {

QByteArray ReadAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

const QString kSaveNow = QStringLiteral("Save source code now?");

} // namespace

class FilesTests : public BenchTests {
    Q_OBJECT
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void bytesAndPositions() {
        // Every byte but CR and LF survives a load and a save; line ends of any kind come back as CR LF.
        QByteArray all;
        for (int c = 0; c < 256; ++c)
            if (c != '\r' && c != '\n') all.append(static_cast<char>(c));
        QCOMPARE(FileBytes(EditorText(all)), all);
        QCOMPARE(FileBytes(EditorText("A\nB\rC\r\nD\n")), QByteArray("A\r\nB\r\nC\r\nD\r\n"));
        QCOMPARE(FileBytes(QStringLiteral("x\u20ACy")), QByteArray("x?y"));
        QCOMPARE(SavedLength(QStringLiteral("ab\ncd\n")), 8);
        SourcePositions p;
        p.build(EditorText("ab\r\ncd\r\n\r\nef"));
        const QList<std::pair<int, int>> cases{{0, 0}, {2, 2}, {4, 3}, {5, 4}, {8, 6}, {10, 7}, {12, 9}};
        for (const auto& [file, editor] : cases) QCOMPARE(p.toEditor(file), editor);
    }

    void saveAsksForAName() {
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        // Cancelled dialog: nothing changes.
        f.ui().saveAction->trigger();
        QCOMPARE(b.dialogs.saveProposals, QStringList{"Untitled"});
        QVERIFY(f.ui().sourceEditor->document()->isModified());
        QCOMPARE(f.windowTitle(), QStringLiteral("Untitled"));
        // Named: written with CR LF, title and status follow.
        const QString name = path("first.ASM");
        b.dialogs.saveNames = {name};
        f.ui().saveAction->trigger();
        QCOMPARE(ReadAll(name), QByteArray("MOV AL,5\r\nEND"));
        QCOMPARE(f.windowTitle(), name);
        QVERIFY(!f.ui().sourceEditor->document()->isModified());
        QCOMPARE(b.status(), " Saved " + name);
        QCOMPARE(BackgroundOf(f.ui().statusLine), QColor(0, 128, 0));
        // A named source is saved again without a dialog, also by the picture button.
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_End, Qt::ControlModifier);
        b.type({"", ""});
        QTest::mouseClick(f.ui().fileSaveButton, Qt::LeftButton);
        QCOMPARE(b.dialogs.saveProposals.size(), 2);
        QCOMPARE(ReadAll(name), QByteArray("MOV AL,5\r\nEND\r\n"));
        // Save As proposes the current name.
        const QString other = path("second.ASM");
        b.dialogs.saveNames = {other};
        f.ui().saveAsAction->trigger();
        QCOMPARE(b.dialogs.saveProposals.last(), name);
        QCOMPARE(f.currentFileName(), other);
        QCOMPARE(ReadAll(other), ReadAll(name));
    }

    void failedWriteKeepsTheEdits() {
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        QVERIFY(QDir().mkpath(path("adir")));
        b.dialogs.saveNames = {path("adir")};
        f.ui().saveAction->trigger();
        QCOMPARE(b.dialogs.asked.size(), 1);
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
        QVERIFY(b.dialogs.asked[0].text.contains(path("adir")));
        QVERIFY(f.ui().sourceEditor->document()->isModified());
        QVERIFY(!b.status().contains("Saved"));
        QCOMPARE(f.currentFileName(), QStringLiteral("Untitled"));
        QVERIFY(QFileInfo(path("adir")).isDir());
        // The quit prompt's Yes with a failing save keeps the program open.
        b.dialogs.answers = {BoxAnswer::Yes};
        b.dialogs.saveNames = {path("adir")};
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
    }

    void newAndItsPrompt() {
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        Bench::click(f.ui().assembleButton);
        QVERIFY(b.m().cellState(0) != CellState::Empty);
        // Cancel keeps the text, but the program is gone.
        b.dialogs.answers = {BoxAnswer::Cancel};
        f.ui().newAction->trigger();
        QCOMPARE(b.dialogs.texts(), QStringList{kSaveNow});
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Warning));
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nEND"));
        QVERIFY(!b.runner().hasProgram());
        QVERIFY(b.m().cellState(0) == CellState::Empty);
        Bench::click(f.ui().stepButton); // nothing to run until the next assembly
        QCOMPARE(b.m().reg(IP), 0);
        QVERIFY(!b.wb->windows.isVisible(Peripheral::Ram()));
        // Yes on an untitled source with the save dialog cancelled: still nothing lost.
        b.dialogs.answers = {BoxAnswer::Yes};
        QTest::mouseClick(f.ui().fileNewButton, Qt::LeftButton);
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nEND"));
        // No empties the editor.
        b.dialogs.answers = {BoxAnswer::No};
        f.ui().newAction->trigger();
        QCOMPARE(f.editorText(), QString());
        QVERIFY(!f.ui().sourceEditor->document()->isModified());
        QVERIFY(b.runner().sourceChanged());
        QCOMPARE(f.windowTitle(), QStringLiteral("Untitled"));
        // A clean editor is not asked about.
        const int asked = static_cast<int>(b.dialogs.asked.size());
        f.ui().newAction->trigger();
        QCOMPARE(b.dialogs.asked.size(), asked);
    }

    void openAndItsPrompt() {
        const QString name = path("lf.asm");
        WriteAll(name, "MOV AL,5\nINC AL\nEND\n");
        b.start();
        MainWindow& f = b.form();
        b.type({"DRAFT"});
        // Yes on an untitled source, save cancelled: no file is opened.
        b.dialogs.answers = {BoxAnswer::Yes};
        b.dialogs.openNames = {name};
        QTest::keyClick(f.ui().sourceEditor, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(b.dialogs.texts(), QStringList{kSaveNow});
        QVERIFY(b.dialogs.openProposals.isEmpty());
        QCOMPARE(f.editorText(), QStringLiteral("DRAFT"));
        // No: the file is opened, LF-only lines become lines.
        b.dialogs.answers = {BoxAnswer::No};
        f.ui().openAction->trigger();
        QCOMPARE(b.dialogs.openProposals, QStringList{"Untitled"});
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nINC AL\nEND\n"));
        QCOMPARE(f.ui().sourceEditor->document()->blockCount(), 4);
        QCOMPARE(f.windowTitle(), name);
        QVERIFY(!f.ui().sourceEditor->document()->isModified());
        QVERIFY(b.runner().sourceChanged());
        // Assemble saves it back with CR LF and assembles what was saved.
        Bench::click(f.ui().assembleButton);
        QCOMPARE(ReadAll(name), QByteArray("MOV AL,5\r\nINC AL\r\nEND\r\n"));
        QVERIFY(b.status().endsWith("Success."));
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.selected(), QStringLiteral("INC AL"));
        // New keeps proposing the last file to the open dialog, but saves under a new name.
        f.ui().newAction->trigger();
        QCOMPARE(f.currentFileName(), QStringLiteral("Untitled"));
        f.ui().openAction->trigger(); // cancelled
        QCOMPARE(b.dialogs.openProposals.last(), name);
        QCOMPARE(f.editorText(), QString());
    }

    void openExampleGivesAnUntitledCopy() {
        // The installed examples are read-only: an example opens as an untitled copy, and Save asks
        // for a name of the user's own.
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("examples")));
        const QString example = path("examples/demo.asm");
        WriteAll(example, "MOV AL,5\r\nEND\r\n");
        QVERIFY(QFile::setPermissions(example, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        b.start();
        MainWindow& f = b.form();
        const QList<QAction*> items = f.ui().fileMenu->actions();
        QCOMPARE(items.indexOf(f.ui().openExampleAction), items.indexOf(f.ui().openAction) + 1);
        QCOMPARE(f.ui().openExampleAction->text(), QStringLiteral("Open Exa&mple..."));
        f.setExamplesFolder(path("examples"));
        // A modified source asks first; Cancel keeps it and asks for no file.
        b.type({"DRAFT"});
        b.dialogs.answers = {BoxAnswer::Cancel};
        f.ui().openExampleAction->trigger();
        QCOMPARE(b.dialogs.texts(), QStringList{kSaveNow});
        QVERIFY(b.dialogs.openProposals.isEmpty());
        QCOMPARE(f.editorText(), QStringLiteral("DRAFT"));
        // No: the dialog starts in the examples folder; the copy is untitled and clean.
        b.dialogs.answers = {BoxAnswer::No};
        b.dialogs.openNames = {example};
        f.ui().openExampleAction->trigger();
        QCOMPARE(b.dialogs.openProposals, QStringList{path("examples") + u'/'});
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nEND\n"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(f.currentFileName(), QStringLiteral("Untitled"));
        QVERIFY(!f.ui().sourceEditor->document()->isModified());
        QVERIFY(b.runner().sourceChanged());
        // Save asks for a name; the example stays as it was. Open still proposes its own last name.
        f.ui().saveAction->trigger();
        QCOMPARE(b.dialogs.saveProposals, QStringList{"Untitled"});
        QCOMPARE(ReadAll(example), QByteArray("MOV AL,5\r\nEND\r\n"));
        f.ui().openAction->trigger();
        QCOMPARE(b.dialogs.openProposals.last(), QStringLiteral("Untitled"));
        // Without an examples folder the dialog starts where Open would.
        f.setExamplesFolder(QString());
        f.ui().openExampleAction->trigger();
        QCOMPARE(b.dialogs.openProposals.last(), QStringLiteral("Untitled"));
        QCOMPARE(f.editorText(), QStringLiteral("MOV AL,5\nEND\n"));
    }

    void everyByteRoundTripsThroughTheEditor() {
        QByteArray all;
        for (int c = 0; c < 256; ++c)
            if (c != '\r' && c != '\n') all.append(static_cast<char>(c));
        all.append("\r\n\tEND\r\n");
        const QString name = path("bytes.asm");
        WriteAll(name, all);
        b.start();
        b.dialogs.openNames = {name};
        b.form().openFile();
        QCOMPARE(b.form().editorText().size(), 254 + 6);
        QTest::keyClick(b.form().ui().sourceEditor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(b.form().ui().sourceEditor, Qt::Key_Space);
        QTest::keyClick(b.form().ui().sourceEditor, Qt::Key_Backspace);
        b.form().saveFile();
        QCOMPARE(ReadAll(name), all);
    }

    void unreadableFilesLeaveTheEditorAlone() {
        const QString big = path("big.asm");
        WriteAll(big, QByteArray(MainWindow::kMaxSourceBytes + 1, 'A'));
        QVERIFY(QDir().mkpath(path("folder.asm")));
        b.start();
        MainWindow& f = b.form();
        b.type({"KEEP"});
        f.ui().sourceEditor->document()->setModified(false);
        // A FIFO without a writer would block a plain open for ever.
        const QString fifo = path("pipe.asm");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        b.runner().setSourceChanged(false);
        for (const QString& name : {big, path("folder.asm"), path("missing.asm"), fifo}) {
            b.dialogs.asked.clear();
            b.dialogs.openNames = {name};
            f.openFile();
            QCOMPARE(b.dialogs.asked.size(), 1);
            QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
            QVERIFY2(b.dialogs.asked[0].text.startsWith(name), qPrintable(b.dialogs.asked[0].text));
            QCOMPARE(f.editorText(), QStringLiteral("KEEP"));
            QCOMPARE(f.windowTitle(), QStringLiteral("Untitled"));
            QCOMPARE(f.currentFileName(), QStringLiteral("Untitled"));
            QVERIFY(!f.ui().sourceEditor->document()->isModified());
            QVERIFY(!b.runner().sourceChanged());
        }
    }

    void fileTheUserMayNotRead() {
        if (::geteuid() == 0) QSKIP("root reads a file whatever its permission bits; FIFOs and folders stand in");
        const QString name = path("secret.asm");
        WriteAll(name, "HALT\r\nEND\r\n");
        QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
        b.start();
        b.type({"KEEP"});
        b.dialogs.answers = {BoxAnswer::No};
        b.dialogs.openNames = {name};
        b.form().openFile();
        QCOMPARE(b.dialogs.texts(), (QStringList{kSaveNow, name + " : File could not be read."}));
        QCOMPARE(b.form().editorText(), QStringLiteral("KEEP"));
        QVERIFY(b.form().ui().sourceEditor->document()->isModified());
        QCOMPARE(b.form().currentFileName(), QStringLiteral("Untitled"));
    }

    // A read-only source (nobody may write it) is refused whoever runs the program; a writable one is
    // written with the mode it had.
    void saveRefusesAReadOnlySourceAndKeepsTheMode() {
        const QString name = path("kept.asm");
        WriteAll(name, "HALT\r\nEND\r\n");
        b.start();
        b.dialogs.openNames = {name};
        b.form().openFile();
        b.type({"; changed"});
        const auto mode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        for (const int readOnly : {0444, 0400, 0}) {
            QCOMPARE(::chmod(QFile::encodeName(name).constData(), mode_t(readOnly)), 0);
            b.dialogs.asked.clear();
            b.form().saveFile();
            QCOMPARE(b.dialogs.texts(), QStringList{name + " is read-only. The source code was not saved."});
            QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
            QCOMPARE(mode(), readOnly);
            QVERIFY(b.form().ui().sourceEditor->document()->isModified());
        }
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0444), 0);
        b.dialogs.asked.clear();
        b.dialogs.saveNames = {name};
        b.form().saveFileAs(); // Save As onto it too
        QCOMPARE(b.dialogs.texts(), QStringList{name + " is read-only. The source code was not saved."});
        QCOMPARE(ReadAll(name), QByteArray("HALT\r\nEND\r\n"));
        for (const int writable : {0600, 0640, 0604, 0200, 0751}) {
            QCOMPARE(::chmod(QFile::encodeName(name).constData(), mode_t(writable)), 0);
            b.dialogs.asked.clear();
            b.form().saveFile();
            QCOMPARE(b.dialogs.texts(), QStringList{});
            QCOMPARE(mode(), writable);
        }
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0644), 0);
        QVERIFY(ReadAll(name).contains("; changed"));
    }

    void binaryAndNulBytesLoadAsText() {
        // Any file is 8-bit text: a binary one loads byte for byte, and opening it writes nothing.
        QByteArray binary("\x7F"
                          "ELF\x02\x01\x01");
        quint32 x = 2024;
        for (int i = 0; i < 4000; ++i) {
            x = x * 1103515245u + 12345u;
            binary.append(static_cast<char>(x >> 24));
        }
        const QString bin = path("tool.bin");
        WriteAll(bin, binary);
        const QDateTime written = QFileInfo(bin).lastModified();
        b.start();
        MainWindow& f = b.form();
        b.dialogs.openNames = {bin};
        f.openFile();
        QVERIFY(b.dialogs.asked.isEmpty());
        QCOMPARE(f.editorText(), EditorText(binary));
        QCOMPARE(f.windowTitle(), bin);
        QCOMPARE(ReadAll(bin), binary);
        QCOMPARE(QFileInfo(bin).lastModified(), written);
        // Assembling it stops at its first byte that is no statement; the program goes on.
        Bench::click(f.ui().stepButton);
        QVERIFY(!b.m().noError());
        QCOMPARE(BackgroundOf(f.ui().statusLine), QColor(255, 0, 0));
        QCOMPARE(f.editorText(), EditorText(binary));
        QVERIFY(b.dialogs.asked.isEmpty());

        // NUL bytes are characters like any other: kept in the editor and in the file, reported in
        // the token that holds one, selected there.
        const QByteArray nul("MOV AL,5 ; a\0b\r\nMOV B\0L,3\r\nEND\r\n", 32);
        const QString name = path("nul.asm");
        WriteAll(name, nul);
        b.dialogs.openNames = {name};
        f.openFile();
        QCOMPARE(f.editorText().size(), 29);
        QCOMPARE(f.editorText().count(QChar(0)), 2);
        Bench::click(f.ui().assembleButton);
        QCOMPARE(ReadAll(name), nul);
        const QString word = QStringLiteral("B") + QChar(0) + QStringLiteral("L");
        QCOMPARE(b.status(), QStringLiteral(" Expected AL, BL, CL, DL or '['  Got ") + word);
        QCOMPARE(b.selected(), word);
        QVERIFY(b.dialogs.asked.isEmpty());
    }

    void commandLineFile() {
        // Arguments are joined with blanks to one name.
        const QString name = path("my prog.asm");
        WriteAll(name, "HALT\r\nEND");
        const QStringList parts = name.split(' ');
        QCOMPARE(parts.size(), 2);
        b.start(parts);
        QCOMPARE(b.form().editorText(), QStringLiteral("HALT\nEND"));
        QCOMPARE(b.form().windowTitle(), name);
        QCOMPARE(b.form().currentFileName(), name);
        QVERIFY(!b.form().ui().sourceEditor->document()->isModified());
        QVERIFY(b.dialogs.asked.isEmpty());
        b.stop();

        const QString missing = path("no such.asm");
        b.start(missing.split(' '));
        QCOMPARE(b.dialogs.texts(), QStringList{missing + " : File not found."});
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
        QCOMPARE(b.form().editorText(), QString());
        QCOMPARE(b.form().windowTitle(), QStringLiteral("Untitled"));
        QCOMPARE(b.form().currentFileName(), QStringLiteral("Untitled"));
    }

    void commandLineFileThatCannotBeLoaded() {
        // One argument that holds blanks names the file as it stands.
        const QString spaced = path("two  blanks here.asm");
        WriteAll(spaced, "END");
        b.start({spaced});
        QCOMPARE(b.form().editorText(), QStringLiteral("END"));
        QCOMPARE(b.form().windowTitle(), spaced);
        QVERIFY(b.dialogs.asked.isEmpty());
        b.stop();

        // Names that exist but hold no loadable text: an error box, then an untitled, empty start.
        const QString folder = path("a folder");
        QVERIFY(QDir().mkpath(folder));
        const QString fifo = path("a pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QString big = path("big file.asm");
        WriteAll(big, QByteArray(10 * 1024 * 1024, 'A'));
        for (const QString& name : {folder, fifo, big}) {
            b.dialogs = ScriptedDialogs();
            b.start(name.split(' '));
            QCOMPARE(b.dialogs.asked.size(), 1);
            QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
            QVERIFY2(b.dialogs.asked[0].text.startsWith(name + " : "), qPrintable(b.dialogs.asked[0].text));
            QCOMPARE(b.form().editorText(), QString());
            QCOMPARE(b.form().windowTitle(), QStringLiteral("Untitled"));
            QCOMPARE(b.form().currentFileName(), QStringLiteral("Untitled"));
            // Still a working workbench.
            b.type({"MOV AL,5", "END"});
            Bench::click(b.form().ui().stepButton);
            QCOMPARE(b.m().reg(AL), 5);
            b.stop();
        }
        QCOMPARE(QFileInfo(big).size(), 10 * 1024 * 1024);
    }

    void quitting() {
        const QString ini =
            QDir::current().filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI");
        QFile::remove(ini);
        b.start();
        MainWindow& f = b.form();
        b.type({"MOV AL,5", "END"});
        Bench::click(f.ui().runButton);
        Bench::click(f.ui().stopButton); // stopping keeps the unsaved-edits mark
        b.dialogs.answers = {BoxAnswer::Cancel};
        QVERIFY(!f.close());
        QCOMPARE(b.dialogs.texts(), QStringList{"Save source code before quitting?"});
        QVERIFY(QFile::exists(ini)); // the settings are written also when the close is cancelled
        QVERIFY(ReadAll(ini).contains("[CPU_Clock]"));
        // Yes saves and closes.
        const QString name = path("quit.asm");
        b.dialogs.answers = {BoxAnswer::Yes};
        b.dialogs.saveNames = {name};
        QSignalSpy closed(&f, &MainWindow::formClosed);
        QVERIFY(f.close());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(ReadAll(name), QByteArray("MOV AL,5\r\nEND"));
        QVERIFY(!b.runner().hasProgram());
    }

    void assembleWithoutAFileOnDisk() {
        // The naming is declined: the editor's text is assembled as it would be saved, no file appears.
        b.start();
        MainWindow& f = b.form();
        const QStringList before = QDir::current().entryList(QDir::Files);
        b.type({"\tMOV BL,C0", "\tMOV [BL],AL", "\tEND"});
        Bench::click(f.ui().assembleButton);
        QCOMPARE(b.status(), QStringLiteral(" Make tokens.  Parse tokens.  Calculate jumps.  Success."));
        QCOMPARE(QDir::current().entryList(QDir::Files), before);
        QCOMPARE(b.selected(), QStringLiteral("MOV BL,C0"));
        Bench::click(f.ui().stepButton);
        QCOMPARE(b.selected(), QStringLiteral("MOV [BL],AL"));
        Bench::click(f.ui().stepButton); // a store into the screen memory shows the VDU
        QVERIFY(b.wb->windows.isVisible(DeviceId::Vdu));
    }
};

QTEST_MAIN(FilesTests)
#include "FilesTests.moc"
