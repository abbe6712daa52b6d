// ShowPeripheral and the common properties of the windows: creation order, captions, sizes,
// borders, the one-at-a-time option, the close box and F1.

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>
#include <set>

#include "devices/Heater.h"
#include "devices/Keybin.h"
#include "devices/Maze.h"
#include "devices/PeripheralWindows.h"
#include "devices/Sevseg.h"
#include "devices/Stepper.h"
#include "devices/Tlight.h"
#include "devices/Vdu_form.h"
#include "devices/ramHex.h"
#include "machine/Taaa.h"

using namespace ferrule;

// The data tables below store Peripheral values in QVariant, which needs the type declared as a
// metatype before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Peripheral)

namespace {

using P = Peripheral;
// The position here is the bit number in every mask: TrafficLights is bit 0, Vdu bit 5, Ram bit 6.
// The loops count to a literal 7, so a new entry means changing them too. P::None is left out
// because it has no window.
const P kAll[] = {P::TrafficLights, P::SevenSegment, P::Stepper, P::Maze, P::Heater, P::Vdu, P::Ram};

// A set of windows as a bit mask over kAll, for compact tables.
int Mask(std::initializer_list<P> ws) {
    // A value that is not in kAll, such as P::None, sets no bit. Mask({P::Ram, P::TrafficLights})
    // gives 64 | 1 = 65, whatever the order of the list.
    int m = 0;
    for (P w : ws)
        for (int i = 0; i < 7; ++i)
            if (kAll[i] == w) m |= 1 << i;
    return m;
}

// Reads the real visibility back in the same bit order as Mask, so a table's expected value can be
// compared as one int.
int VisibleMask(const PeripheralWindows& pw) {
    int m = 0;
    for (int i = 0; i < 7; ++i)
        if (pw.isVisible(kAll[i])) m |= 1 << i;
    return m;
}

// Members are destroyed in reverse order: the windows object first, then the main window, then the
// machine, so pw never outlives what it was built on. windowsGoWithTheMainWindow tests the
// opposite order.
struct Fixture {
    Taaa machine;
    QWidget main;
    std::unique_ptr<PeripheralWindows> pw;
    Fixture() {
        main.resize(640, 480);
        // The main window has to be on screen, since showPeripheralRules expects it to be the
        // active window.
        main.show();
        pw = std::make_unique<PeripheralWindows>(machine, &main);
    }
};

} // namespace

// QTest runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. Both table tests build a new Fixture per row, so no
// window state carries over.
class PeripheralWindowTests : public QObject {
    Q_OBJECT
private slots:
    void createdHiddenInTheStartUpOrder();
    void captionsSizesAndBorders_data();
    void captionsSizesAndBorders();
    void showPeripheralRules_data();
    void showPeripheralRules();
    void closeBoxHidesAndKeepsThePicture();
    void f1OpensTheWindowsHelpTopic();
    void windowsGoWithTheMainWindow();
};

void PeripheralWindowTests::createdHiddenInTheStartUpOrder() {
    Taaa machine;
    QWidget main;
    bool keyboardFirst = false, restLater = false;
    PeripheralWindows* self = nullptr;
    std::unique_ptr<PeripheralWindows> pw;
    // The hook runs after the keyboard window and before the RAM window.
    const auto hook = [&] {
        // The list holds hidden top-level widgets as well, and tool windows that have a parent, so
        // a window is found here by object name before it was ever shown.
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops) {
            if (w->objectName() == QLatin1String("FormKeybIn")) keyboardFirst = true;
            if (w->objectName() == QLatin1String("FormRamHex") || w->objectName() == QLatin1String("formVdu"))
                restLater = true;
        }
    };
    // The hook runs inside the constructor, when pw is still empty. That is why it searches the
    // application's widgets instead of asking pw.
    pw = std::make_unique<PeripheralWindows>(machine, &main, hook);
    self = pw.get();
    QVERIFY(keyboardFirst);
    // The flag turns true if the RAM or VDU window already exists when the hook runs, so it has to
    // stay false.
    QVERIFY(!restLater);
    for (P w : kAll) {
        QVERIFY(self->window(w) != nullptr);
        QVERIFY(!self->isVisible(w));
    }
    QVERIFY(!self->keyboard()->isVisible());
    QCOMPARE(self->window(P::None), nullptr);
}

void PeripheralWindowTests::captionsSizesAndBorders_data() {
    QTest::addColumn<Peripheral>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QColor>("background");
    QTest::newRow("lights") << P::TrafficLights << "Traffic Lights on Port One" << QSize(200, 199) << false
                            << QColor(128, 128, 0);
    QTest::newRow("seven-seg") << P::SevenSegment << "Seven Segment Displays" << QSize(199, 205) << false
                               << QColor(0, 128, 0);
    QTest::newRow("heater") << P::Heater << "Heater and Thermostat" << QSize(200, 200) << false
                            << QColor(0, 128, 128);
    QTest::newRow("maze") << P::Maze << "Snake and Maze" << QSize(200, 271) << false << QColor(0, 255, 0);
    QTest::newRow("stepper") << P::Stepper << "Stepper Motor - Port 5" << QSize(200, 218) << false
                             << QColor(0, 0, 0);
    QTest::newRow("vdu") << P::Vdu << "VDU C0..FF" << QSize(200, 90) << true << QColor(0, 0, 0);
    QTest::newRow("ram") << P::Ram << "RAM Hexadecimal View" << QSize(375, 301) << true << QColor(255, 255, 255);
}

void PeripheralWindowTests::captionsSizesAndBorders() {
    QFETCH(Peripheral, which);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, resizable);
    QFETCH(QColor, background);
    Fixture f;
    QWidget* w = f.pw->window(which);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->palette().color(QPalette::Window), background);
    // QWidget::size leaves out the window frame, so the table's sizes are client areas, and the
    // window need not be shown to check them.
    QCOMPARE(w->size(), client);
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &f.main); // a tool window over the main window
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    // A fixed size is recognised by equal minimum and maximum sizes; a resizable window must have
    // them differ.
    QCOMPARE(w->minimumSize() == w->maximumSize(), !resizable);
    if (!resizable) {
        QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }
    // The keyboard window: no title-bar buttons at all.
    const Qt::WindowFlags kb = f.pw->keyboard()->windowFlags();
    // These checks do not depend on the row and simply repeat for each one.
    QVERIFY(!kb.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!kb.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!kb.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(f.pw->keyboard()->windowTitle(), QStringLiteral("Keyboard Input"));
    QCOMPARE(f.pw->keyboard()->size(), QSize(428, 39));
}

void PeripheralWindowTests::showPeripheralRules_data() {
    QTest::addColumn<bool>("oneAtATime");
    QTest::addColumn<int>("before");
    QTest::addColumn<Peripheral>("shown");
    QTest::addColumn<int>("after");
    // Bits 0 to 5 together make 63, and RAM adds 64. The CLO row thus starts at 127 and must end
    // at 64.
    const int six = Mask({P::TrafficLights, P::SevenSegment, P::Stepper, P::Maze, P::Heater, P::Vdu});
    QTest::newRow("one: RAM open, lights -> lights and RAM")
        << true << Mask({P::Ram}) << P::TrafficLights << Mask({P::Ram, P::TrafficLights});
    QTest::newRow("one: lights and RAM, seven-seg -> seven-seg and RAM")
        << true << Mask({P::Ram, P::TrafficLights}) << P::SevenSegment << Mask({P::Ram, P::SevenSegment});
    QTest::newRow("one: RAM shown closes all six") << true << six << P::Ram << Mask({P::Ram});
    QTest::newRow("one: none (CLO) closes six, keeps RAM") << true << (six | Mask({P::Ram})) << P::None << Mask({P::Ram});
    QTest::newRow("one: VDU closes the other five") << true << six << P::Vdu << Mask({P::Vdu});
    QTest::newRow("one: already open stays, others close")
        << true << Mask({P::Maze, P::Heater}) << P::Maze << Mask({P::Maze});
    QTest::newRow("off: lights and seven-seg both open")
        << false << Mask({P::TrafficLights}) << P::SevenSegment << Mask({P::TrafficLights, P::SevenSegment});
    QTest::newRow("off: none closes nothing") << false << six << P::None << six;
    QTest::newRow("off: RAM added") << false << Mask({P::Stepper}) << P::Ram << Mask({P::Stepper, P::Ram});
}

void PeripheralWindowTests::showPeripheralRules() {
    QFETCH(bool, oneAtATime);
    QFETCH(int, before);
    QFETCH(Peripheral, shown);
    QFETCH(int, after);
    Fixture f;
    // The starting set is opened with the option off; otherwise opening one window would close
    // another and a set such as all six could not be built.
    f.pw->oneWindowAtATime = false;
    for (int i = 0; i < 7; ++i)
        if (before & (1 << i)) f.pw->ShowPeripheral(kAll[i]);
    // Confirms the starting set first, so that a later mismatch can only come from the call being
    // tested.
    QCOMPARE(VisibleMask(*f.pw), before);
    f.pw->oneWindowAtATime = oneAtATime;
    f.pw->ShowPeripheral(shown);
    QCOMPARE(VisibleMask(*f.pw), after);
    // The keyboard focus stays with the main window.
    if (shown != P::None) QTRY_COMPARE(QApplication::activeWindow(), &f.main);
}

void PeripheralWindowTests::closeBoxHidesAndKeepsThePicture() {
    Fixture f;
    // The model is written directly, so deviceChanged has to tell the window before its picture is
    // taken. 0x84 is 1000 0100 in binary, the text expected on the label at the end.
    f.machine.devices.lights.DrawTrafficLights(0x84);
    f.pw->ShowPeripheral(P::TrafficLights);
    f.pw->deviceChanged(P::TrafficLights);
    TformTlight* lights = f.pw->trafficLights();
    const QImage before = lights->picture();
    // A QPointer becomes null when its widget is destroyed, so the check after the loop can detect
    // that without using a dangling pointer.
    QPointer<QWidget> guard(lights);
    for (P w : kAll) {
        f.pw->ShowPeripheral(w);
        // close() takes the same path as the close box and returns true only if the window
        // accepted it. Closing each window before the next opens keeps the one-at-a-time option
        // out of this test.
        QVERIFY(f.pw->window(w)->close());
        QVERIFY(!f.pw->isVisible(w));
    }
    QCoreApplication::processEvents();
    QVERIFY(!guard.isNull()); // hidden, not destroyed
    f.pw->ShowPeripheral(P::TrafficLights);
    QVERIFY(lights->isVisible());
    QCOMPARE(lights->picture(), before);
    QCOMPARE(lights->tlightLabel->text(), QStringLiteral("10000100"));
}

void PeripheralWindowTests::f1OpensTheWindowsHelpTopic() {
    Fixture f;
    std::vector<int> topics;
    f.pw->onHelpTopic = [&](int t) { topics.push_back(t); };
    // The order follows the expected topics, not kAll: SevenSegment gives 2, TrafficLights 3, Vdu
    // 4, Heater 5, Maze 6 and Stepper 7. Ram adds nothing, and the keyboard window then gives 8.
    // The windows are still hidden; keyClick sends the key straight to the widget.
    for (P w : {P::SevenSegment, P::TrafficLights, P::Vdu, P::Heater, P::Maze, P::Stepper, P::Ram})
        QTest::keyClick(f.pw->window(w), Qt::Key_F1);
    QTest::keyClick(f.pw->keyboard(), Qt::Key_F1);
    QCOMPARE(topics, (std::vector<int>{2, 3, 4, 5, 6, 7, 8})); // the RAM window has no topic
    QVERIFY(!f.pw->keyboard()->isVisible());
}

void PeripheralWindowTests::windowsGoWithTheMainWindow() {
    // The main window may be destroyed first (its children go with it); the windows object then
    // must not touch them again.
    Taaa machine;
    // Held by pointer so that it can be destroyed while pw is still alive.
    auto main = std::make_unique<QWidget>();
    PeripheralWindows pw(machine, main.get());
    pw.ShowPeripheral(P::Ram);
    main.reset();
    QCOMPARE(pw.window(P::Ram), nullptr);
    QVERIFY(!pw.isVisible(P::Ram));
    // Nothing is compared after these calls; the test is that they return although the widgets are
    // gone. The destructor of pw then runs in the same state.
    pw.ShowPeripheral(P::TrafficLights);
    pw.deviceChanged(P::Maze);
    pw.RefreshMemoryViews();
    pw.setRamView(RamView::Source);
    pw.waitForKey();
}

// Supplies main() with an application object. The moc output is included after it because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(PeripheralWindowTests)
#include "PeripheralWindowTests.moc"
