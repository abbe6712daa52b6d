// The keyboard window as the modal answer to IN 00: one key that produces a character closes it;
// Esc stops the run; nothing else closes it.

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "devices/Keybin.h"
#include "machine/Taaa.h"

using namespace ferrule;

namespace {

// Runs the window modally; while its loop runs, `during` is called, then a guard closes the window
// after a while so that a fault cannot hang the test. Returns whether the guard had to step in.
bool RunModal(TFormKeybIn& kb, const std::function<void()>& during) {
    bool guardFired = false;
    QTimer::singleShot(0, &kb, [&] {
        QVERIFY(kb.isVisible());
        QVERIFY(kb.isModal());
        during();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &kb, [&] {
        guardFired = true;
        kb.keyAccepted = true;
        kb.close();
    });
    guard.start(3000);
    kb.WaitForKey();
    return guardFired;
}

void SendKey(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

class KeyboardWindowTests : public QObject {
    Q_OBJECT
private slots:
    void theWindow();
    void aKeyGoesToAL_data();
    void aKeyGoesToAL();
    void escStopsTheRunAndKeepsAL();
    void onlyAKeyClosesTheWindow();
    void characterCodes_data();
    void characterCodes();
};

void KeyboardWindowTests::theWindow() {
    Taaa m;
    TFormKeybIn kb(m);
    QCOMPARE(kb.windowTitle(), QStringLiteral("Keyboard Input"));
    QCOMPARE(kb.size(), QSize(428, 39));
    QCOMPARE(kb.Label1->text(), QStringLiteral(" Waiting for keyboard input > "));
    QCOMPARE(kb.Label1->geometry(), QRect(2, 1, 420, 37));
    QCOMPARE(kb.palette().color(QPalette::Window), QColor(0, 0, 128));
    QVERIFY(!kb.isVisible());
}

void KeyboardWindowTests::aKeyGoesToAL_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<int>("al");
    QTest::newRow("A during a run") << int(Qt::Key_A) << "A" << true << 0x41;
    QTest::newRow("Enter while stepping") << int(Qt::Key_Return) << "\r" << false << 0x0D;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << true << 0x0D;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b" << true << 0x08;
    QTest::newRow("e acute held negative") << int(Qt::Key_Eacute) << QString(QChar(0xE9)) << true << -23;
    QTest::newRow("y diaeresis 255") << int(Qt::Key_ydiaeresis) << QString(QChar(0xFF)) << false << -1;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << "\x03" << true << 3;
}

void KeyboardWindowTests::aKeyGoesToAL() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, runningBefore);
    QFETCH(int, al);
    Taaa m;
    m.reg[SR] = kFlagZ | kFlagS;
    m.reg[AL] = 0x11;
    // As IN 00 does: the run state saved, the machine stopped while the window waits.
    m.runningBeforeKey = runningBefore;
    m.running = false;
    TFormKeybIn kb(m);
    const bool hung = RunModal(kb, [&] { SendKey(&kb, Qt::Key(key), text); });
    QVERIFY(!hung);
    QVERIFY(!kb.isVisible());
    QVERIFY(kb.keyAccepted);
    QCOMPARE(int(m.reg[AL]), al);
    QCOMPARE(m.running, runningBefore);
    QCOMPARE(int(m.reg[SR]), int(kFlagZ | kFlagS)); // flags untouched
}

void KeyboardWindowTests::escStopsTheRunAndKeepsAL() {
    Taaa m;
    m.reg[AL] = 0x22;
    m.runningBeforeKey = true;
    TFormKeybIn kb(m);
    QVERIFY(!RunModal(kb, [&] { QTest::keyClick(&kb, Qt::Key_Escape); }));
    QVERIFY(!kb.isVisible());
    QCOMPARE(int(m.reg[AL]), 0x22);
    QVERIFY(!m.running);
}

void KeyboardWindowTests::onlyAKeyClosesTheWindow() {
    Taaa m;
    m.runningBeforeKey = true;
    TFormKeybIn kb(m);
    std::vector<int> topics;
    kb.onHelp = [&](int t) { topics.push_back(t); };
    bool stillOpen = true;
    const bool hung = RunModal(kb, [&] {
        kb.close();                              // the system close command, Alt+F4
        kb.reject();                             // the dialog's own cancel
        QTest::keyClick(&kb, Qt::Key_Left);      // no character
        QTest::keyClick(&kb, Qt::Key_F2);        // no character
        QTest::keyClick(&kb, Qt::Key_Shift);     // no character
        QTest::keyClick(&kb, Qt::Key_Delete);    // an editing key
        SendKey(&kb, Qt::Key_unknown, QString(QChar(0x20AC))); // beyond the 8-bit character set
        QTest::keyClick(&kb, Qt::Key_F1);        // help, and the window waits on
        stillOpen = kb.isVisible();
        QCOMPARE(int(m.reg[AL]), 0);
        QTest::keyClick(&kb, 'Z', Qt::ShiftModifier);
    });
    QVERIFY(!hung);
    QVERIFY(stillOpen);
    QCOMPARE(topics, std::vector<int>{8});
    QCOMPARE(int(m.reg[AL]), int('Z'));
    QVERIFY(m.running);
    // A second IN 00 waits for a new key.
    QVERIFY(!RunModal(kb, [&] {
        QVERIFY(!kb.keyAccepted);
        QTest::keyClick(&kb, Qt::Key_1);
    }));
    QCOMPARE(int(m.reg[AL]), int('1'));
}

void KeyboardWindowTests::characterCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("space") << int(Qt::Key_Space) << " " << 32;
    QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 9;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << 27;
    QTest::newRow("Return without text") << int(Qt::Key_Return) << "" << 13;
    QTest::newRow("pound") << int(Qt::Key_sterling) << QString(QChar(0xA3)) << 0xA3;
    QTest::newRow("up arrow") << int(Qt::Key_Up) << "" << -1;
    QTest::newRow("F5") << int(Qt::Key_F5) << "" << -1;
    QTest::newRow("dead key pair") << int(Qt::Key_unknown) << "ab" << -1;
}

void KeyboardWindowTests::characterCodes() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, code);
    const QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCOMPARE(TFormKeybIn::CharacterCode(e), code);
}

QTEST_MAIN(KeyboardWindowTests)
#include "KeyboardWindowTests.moc"
