#pragma once
// A whole workbench (main window, machine, peripheral windows) driven as a user drives it, with its
// questions answered by a script.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "ScriptedDialogs.h"
#include "workbench/Workbench.h"

namespace ferrule {

inline QColor BackgroundOf(const QWidget* w) { return w->palette().color(QPalette::Window); }
inline QColor TextColourOf(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
inline QColor EditorBase(const QPlainTextEdit* e) { return e->palette().color(QPalette::Active, QPalette::Base); }

struct Bench {
    ScriptedDialogs dialogs;
    std::unique_ptr<Workbench> wb;

    TFormMain& form() const { return wb->FormMain; }
    Taaa& m() const { return wb->machine; }
    QPlainTextEdit* source() const { return wb->FormMain.memoSource; }

    // Creates the workbench and activates its main window for the first time.
    void start(const QStringList& args = {}) {
        wb = std::make_unique<Workbench>(dialogs, args);
        wb->FormMain.show();
        wb->FormMain.activateWindow();
        if (!QTest::qWaitForWindowActive(&wb->FormMain)) wb->FormMain.FormActivate();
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
    QString status() const { return form().LabelCurrInstr->text(); }
    QString reg(int i) const { return form().registerLabels[static_cast<size_t>(i)]->text(); }
    QString selected() const { return source()->textCursor().selectedText(); }
};

} // namespace ferrule
