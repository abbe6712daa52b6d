#pragma once
// A whole workbench (main window, runner, device windows) driven as a user drives it, with its
// questions answered by a script.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ScriptedDialogs.h"
#include "workbench/Workbench.h"

namespace ferrule {

inline QColor BackgroundOf(const QWidget* w) { return w->palette().color(QPalette::Window); }
inline QColor TextColourOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
inline QColor EditorBase(const QPlainTextEdit* e) { return e->palette().color(QPalette::Active, QPalette::Base); }

// The settings file of the workbench under test, in the current folder: the test program's name
// with ".INI", as the workbench names its own.
inline QString IniName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI"; }
inline void WriteIni(const QByteArray& text) {
    QFile f(IniName());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
inline QByteArray ReadIni() {
    QFile f(IniName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Bench {
    ScriptedDialogs dialogs;
    std::unique_ptr<Workbench> wb;

    MainWindow& form() const { return wb->mainWindow; }
    Runner& runner() const { return wb->runner; }
    Machine& m() const { return wb->runner.machine(); }
    const MainWindowUi& ui() const { return wb->mainWindow.ui(); }
    QPlainTextEdit* source() const { return ui().sourceEditor; }
    QToolButton* deviceButton(DeviceId id) const { return ui().deviceButtons[static_cast<size_t>(id)]; }
    QAction* deviceAction(DeviceId id) const { return ui().deviceActions[static_cast<size_t>(id)]; }

    // Creates the workbench and activates its main window for the first time.
    void start(const QStringList& args = {}) {
        wb = std::make_unique<Workbench>(dialogs, args);
        wb->mainWindow.show();
        wb->mainWindow.activateWindow();
        if (!QTest::qWaitForWindowActive(&wb->mainWindow)) wb->mainWindow.activateFirstTime();
    }
    void stop() { wb.reset(); }

    // Types the lines into the source editor, Enter between them.
    void type(const QStringList& lines) const {
        source()->setFocus();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(source(), Qt::Key_Return);
            QTest::keyClicks(source(), lines[i]);
        }
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QString status() const { return ui().statusLine->text(); }
    QString reg(int i) const { return ui().registerLines[static_cast<size_t>(i)]->text(); }
    QString selected() const { return source()->textCursor().selectedText(); }
};

// The base of the test classes that drive a workbench: the tests run in a scratch current folder,
// where the workbench reads and writes its settings file; each test starts with fresh answers and
// ends with the workbench gone. A class with more to do in init or cleanup calls these first.
class BenchTests : public QObject {
    Q_OBJECT
protected:
    QTemporaryDir dir_;
    Bench b;

protected slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path()));
    }
    void init() { b.dialogs = ScriptedDialogs(); }
    void cleanup() { b.stop(); }
};

} // namespace ferrule
