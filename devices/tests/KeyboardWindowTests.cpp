// The keyboard window as the modal answer to IN 00: one key that produces a character closes it
// and is handed back; Esc hands back no key, which stops the run; nothing else closes it.

#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "devices/keyboard/KeyboardWindow.h"
#include "machine/Machine.h"

using namespace ferrule;

namespace {

struct Answer {
    std::optional<uint8_t> key;
    bool guardFired = false; // the guard had to close the window
};

// Runs the window modally; while its loop runs, `during` is called, then a guard closes the window
// after a while so that a fault cannot hang the test.
Answer RunModal(KeyboardWindow& kb, const std::function<void()>& during) {
    Answer answer;
    QTimer::singleShot(0, &kb, [&] {
        QVERIFY(kb.isVisible());
        QVERIFY(kb.isModal());
        during();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &kb, [&] {
        answer.guardFired = true;
        kb.keyAccepted = true;
        kb.close();
    });
    guard.start(3000);
    answer.key = kb.waitForKey();
    return answer;
}

void SendKey(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// A machine stopped at IN 00 with AL 11 and the flags Z and S, as IN 00 leaves it while the window
// waits; it then takes the window's answer.
struct WaitingMachine {
    Machine m;
    explicit WaitingMachine(bool running, int16_t al = 0x11) {
        CellImage in{CellState::Assembled, 0xF0};
        CellImage port{CellState::Assembled, 0x00};
        m.setCell(0x00, in);
        m.setCell(0x01, port);
        m.loadRegister(AL, al);
        m.loadRegister(SR, kFlagZ | kFlagS);
        m.setNoError(true);
        m.setRunning(running);
    }
    StepResult answer(std::optional<uint8_t> key) {
        if (m.step() != StepResult::WaitsForKey) return StepResult::Error;
        return m.stepWithKey(key);
    }
};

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
    KeyboardWindow kb;
    QCOMPARE(kb.windowTitle(), QStringLiteral("Keyboard Input"));
    QCOMPARE(kb.size(), QSize(428, 39));
    QCOMPARE(kb.prompt->text(), QStringLiteral(" Waiting for keyboard input > "));
    QCOMPARE(kb.prompt->geometry(), QRect(2, 1, 420, 37));
    QCOMPARE(kb.prompt->objectName(), QStringLiteral("Label1"));
    QCOMPARE(kb.objectName(), QStringLiteral("FormKeybIn"));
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
    KeyboardWindow kb;
    const Answer answer = RunModal(kb, [&] { SendKey(&kb, Qt::Key(key), text); });
    QVERIFY(!answer.guardFired);
    QVERIFY(!kb.isVisible());
    QVERIFY(kb.keyAccepted);
    // The window hands back the key's byte; IN 00 takes it into AL, held as a signed byte.
    QVERIFY(answer.key.has_value());
    QCOMPARE(int(*answer.key), al & 0xFF);
    WaitingMachine w(runningBefore);
    QCOMPARE(w.answer(answer.key), StepResult::Executed);
    QCOMPARE(int(w.m.reg(AL)), al);
    QCOMPARE(w.m.running(), runningBefore);
    QCOMPARE(int(w.m.reg(SR)), int(kFlagZ | kFlagS)); // flags untouched
}

void KeyboardWindowTests::escStopsTheRunAndKeepsAL() {
    KeyboardWindow kb;
    const Answer answer = RunModal(kb, [&] { QTest::keyClick(&kb, Qt::Key_Escape); });
    QVERIFY(!answer.guardFired);
    QVERIFY(!kb.isVisible());
    QVERIFY(kb.keyAccepted);
    QCOMPARE(answer.key, std::optional<uint8_t>()); // no key: Esc
    WaitingMachine w(true, 0x22);
    QCOMPARE(w.answer(answer.key), StepResult::Stopped);
    QCOMPARE(int(w.m.reg(AL)), 0x22);
    QVERIFY(!w.m.running());
}

void KeyboardWindowTests::onlyAKeyClosesTheWindow() {
    KeyboardWindow kb;
    std::vector<int> topics;
    QObject::connect(&kb, &KeyboardWindow::helpRequested, [&](int t) { topics.push_back(t); });
    bool stillOpen = true, acceptedEarly = true;
    const Answer first = RunModal(kb, [&] {
        kb.close();                                            // the system close command, Alt+F4
        kb.reject();                                           // the dialog's own cancel
        QTest::keyClick(&kb, Qt::Key_Left);                    // no character
        QTest::keyClick(&kb, Qt::Key_F2);                      // no character
        QTest::keyClick(&kb, Qt::Key_Shift);                   // no character
        QTest::keyClick(&kb, Qt::Key_Delete);                  // an editing key
        SendKey(&kb, Qt::Key_unknown, QString(QChar(0x20AC))); // beyond the 8-bit character set
        QTest::keyClick(&kb, Qt::Key_F1);                      // help, and the window waits on
        stillOpen = kb.isVisible();
        acceptedEarly = kb.keyAccepted;
        QTest::keyClick(&kb, 'Z', Qt::ShiftModifier);
    });
    QVERIFY(!first.guardFired);
    QVERIFY(stillOpen);
    QVERIFY(!acceptedEarly); // none of those keys was taken
    QCOMPARE(topics, std::vector<int>{8});
    QCOMPARE(first.key, std::optional<uint8_t>('Z'));
    // A second IN 00 waits for a new key.
    const Answer second = RunModal(kb, [&] {
        QVERIFY(!kb.keyAccepted);
        QTest::keyClick(&kb, Qt::Key_1);
    });
    QVERIFY(!second.guardFired);
    QCOMPARE(second.key, std::optional<uint8_t>('1'));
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
    QCOMPARE(KeyboardWindow::CharacterCode(e), code);
}

QTEST_MAIN(KeyboardWindowTests)
#include "KeyboardWindowTests.moc"
