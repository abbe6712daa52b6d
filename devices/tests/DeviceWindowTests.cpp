// showPeripheral and the common properties of the windows: the window table, creation order,
// captions, sizes, borders, the one-at-a-time option, the close box and F1.

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <set>

#include "devices/common/DeviceWindow.h"
#include "devices/common/WindowManagerHints.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "runner/Runner.h"

using namespace ferrule;

Q_DECLARE_METATYPE(Peripheral)

namespace {

using P = Peripheral;
using D = DeviceId;
const P kAll[] = {D::TrafficLights, D::SevenSegment, D::Stepper, D::Maze, D::Heater, D::Vdu, P::Ram()};

// A set of windows as a bit mask over kAll, for compact tables.
int Mask(std::initializer_list<P> ws) {
    int m = 0;
    for (P w : ws)
        for (int i = 0; i < 7; ++i)
            if (kAll[i] == w) m |= 1 << i;
    return m;
}

int VisibleMask(const DeviceWindows& pw) {
    int m = 0;
    for (int i = 0; i < 7; ++i)
        if (pw.isVisible(kAll[i])) m |= 1 << i;
    return m;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

QImage ButtonPicture(const DeviceWindowRow& row) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    row.paintButton(p);
    return img;
}

struct Fixture {
    Runner runner;
    QWidget main;
    std::unique_ptr<DeviceWindows> pw;
    Fixture() {
        main.resize(640, 480);
        main.show();
        pw = std::make_unique<DeviceWindows>(DeviceContext{runner.devices(), runner.machine(), &runner.sourceMap()},
                                             &main);
    }
};

} // namespace

class DeviceWindowTests : public QObject {
    Q_OBJECT
private slots:
    void windowTableFollowsTheModelTable();
    void buttonPictures();
    void modelChangesReachTheirWindows();
    void createdHiddenInTheStartUpOrder();
    void captionsSizesAndBorders_data();
    void captionsSizesAndBorders();
    void showPeripheralRules_data();
    void showPeripheralRules();
    void fixedBordersOfferNoResizingAndOnlyTheirButtons();
    void aMinimizedWindowComesBackWhenAskedFor();
    void closeBoxHidesAndKeepsThePicture();
    void f1OpensTheWindowsHelpTopic();
    void windowsGoWithTheMainWindow();
};

void DeviceWindowTests::windowTableFollowsTheModelTable() {
    std::set<int> places;
    std::set<std::string> buttons, menus;
    for (size_t i = 0; i < kDeviceWindows.size(); ++i) {
        const DeviceWindowRow& row = kDeviceWindows[i];
        QCOMPARE(row.id, kDeviceModels[i].id); // one row per device, in the order of DeviceId
        QCOMPARE(static_cast<size_t>(row.id), i);
        QCOMPARE(&DeviceWindowOf(row.id), &row);
        QVERIFY(row.place >= 0 && row.place < kDeviceCount);
        places.insert(row.place);
        buttons.insert(row.buttonName);
        menus.insert(row.menuName);
        QVERIFY(row.create != nullptr && row.paintButton != nullptr);
    }
    QCOMPARE(places.size(), size_t(kDeviceCount)); // 0..5, each once
    QCOMPARE(buttons.size(), size_t(kDeviceCount));
    QCOMPARE(menus.size(), size_t(kDeviceCount));
    // Today's order of the buttons and View menu items.
    QCOMPARE(DeviceWindowOf(D::Vdu).place, 0);
    QCOMPARE(DeviceWindowOf(D::TrafficLights).place, 1);
    QCOMPARE(DeviceWindowOf(D::SevenSegment).place, 2);
    QCOMPARE(DeviceWindowOf(D::Heater).place, 3);
    QCOMPARE(DeviceWindowOf(D::Maze).place, 4);
    QCOMPARE(DeviceWindowOf(D::Stepper).place, 5);
    // Each row's factory makes the window the manager shows for that device.
    Fixture f;
    for (const DeviceWindowRow& row : kDeviceWindows) {
        DeviceWindow* w = f.pw->device(row.id);
        QVERIFY(w != nullptr);
        QCOMPARE(f.pw->window(row.id), static_cast<QWidget*>(w));
        QCOMPARE(w->windowTitle(), QString::fromLatin1(row.caption));
        QCOMPARE(w->helpTopic(), row.helpTopic);
    }
}

void DeviceWindowTests::buttonPictures() {
    // Each button shows a picture of its own inside the 16 by 16 pixels.
    std::vector<QImage> seen;
    for (const DeviceWindowRow& row : kDeviceWindows) {
        const QImage img = ButtonPicture(row);
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(img.pixel(x, y)) == 255;
        QVERIFY2(opaque > 20, row.buttonName);
        for (const QImage& other : seen) QVERIFY2(img != other, row.buttonName);
        seen.push_back(img);
    }
}

void DeviceWindowTests::modelChangesReachTheirWindows() {
    // A byte written to each port device: modelChanged draws it into that device's window (picture
    // or readouts) and into no other, and repaint brings the window to the screen.
    Fixture f;
    f.pw->deviceAs<HeaterWindow>(D::Heater)->timer->stop(); // no temperature step between two looks
    const auto looks = [&] {
        std::vector<QImage> all;
        for (const DeviceWindowRow& row : kDeviceWindows) all.push_back(f.pw->device(row.id)->grab().toImage());
        return all;
    };
    const std::pair<DeviceId, uint8_t> writes[] = {
        {D::TrafficLights, 0x84}, {D::SevenSegment, 0xB6}, {D::Stepper, 0x03}, {D::Maze, 0x4A}, {D::Heater, 0x80}};
    for (const auto& [id, byte] : writes) {
        const char* name = DeviceWindowOf(id).buttonName;
        DeviceWindow* w = f.pw->device(id);
        f.pw->showPeripheral(id);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const std::vector<QImage> before = looks();
        (void)DeviceModel(id).write(f.runner.devices(), byte, nullptr);
        f.pw->modelChanged(id);
        const std::vector<QImage> after = looks();
        for (size_t i = 0; i < after.size(); ++i)
            QVERIFY2((after[i] != before[i]) == (kDeviceWindows[i].id == id), name);
        PaintCounter counter;
        w->installEventFilter(&counter);
        QCoreApplication::processEvents();
        counter.paints = 0;
        f.pw->repaint(id);
        QTRY_VERIFY2(counter.paints > 0, name);
        w->removeEventFilter(&counter);
    }
}

void DeviceWindowTests::createdHiddenInTheStartUpOrder() {
    Runner runner;
    QWidget main;
    // The workbench makes the keyboard window, then its About box, then hands the keyboard window
    // over: the RAM window and the device windows come after both.
    auto* keyboard = new KeyboardWindow(&main);
    auto* aboutBox = new QWidget(&main, Qt::Dialog);
    DeviceWindows pw(DeviceContext{runner.devices(), runner.machine(), &runner.sourceMap()}, &main, keyboard);
    QCOMPARE(pw.keyboard(), keyboard);
    const QObjectList created = main.children(); // in the order of creation
    QVERIFY(created.indexOf(keyboard) < created.indexOf(aboutBox));
    for (P w : kAll) {
        QVERIFY(pw.window(w) != nullptr);
        QVERIFY(created.indexOf(pw.window(w)) > created.indexOf(aboutBox));
        QVERIFY(!pw.isVisible(w));
    }
    QVERIFY(!pw.keyboard()->isVisible());
    QCOMPARE(pw.window(P::None()), nullptr);
}

void DeviceWindowTests::captionsSizesAndBorders_data() {
    QTest::addColumn<Peripheral>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QColor>("background");
    QTest::newRow("lights") << P(DeviceId::TrafficLights) << "Traffic Lights on Port One" << QSize(200, 199) << false
                            << QColor(128, 128, 0);
    QTest::newRow("seven-seg") << P(DeviceId::SevenSegment) << "Seven Segment Displays" << QSize(199, 205) << false
                               << QColor(0, 128, 0);
    QTest::newRow("heater") << P(DeviceId::Heater) << "Heater and Thermostat" << QSize(200, 200) << false
                            << QColor(0, 128, 128);
    QTest::newRow("maze") << P(DeviceId::Maze) << "Snake and Maze" << QSize(200, 271) << false << QColor(0, 255, 0);
    QTest::newRow("stepper") << P(DeviceId::Stepper) << "Stepper Motor - Port 5" << QSize(200, 218) << false
                             << QColor(0, 0, 0);
    QTest::newRow("vdu") << P(DeviceId::Vdu) << "VDU C0..FF" << QSize(200, 90) << true << QColor(0, 0, 0);
    QTest::newRow("ram") << P::Ram() << "RAM Hexadecimal View" << QSize(375, 301) << true << QColor(255, 255, 255);
}

void DeviceWindowTests::captionsSizesAndBorders() {
    QFETCH(Peripheral, which);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, resizable);
    QFETCH(QColor, background);
    Fixture f;
    QWidget* w = f.pw->window(which);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->palette().color(QPalette::Window), background);
    QCOMPARE(w->size(), client);
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &f.main); // a tool window over the main window
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(w->minimumSize() == w->maximumSize(), !resizable);
    if (!resizable) {
        QVERIFY(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    }
    // The keyboard window: no title-bar buttons at all.
    const Qt::WindowFlags kb = f.pw->keyboard()->windowFlags();
    QVERIFY(!kb.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!kb.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!kb.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(f.pw->keyboard()->windowTitle(), QStringLiteral("Keyboard Input"));
    QCOMPARE(f.pw->keyboard()->size(), QSize(428, 39));
}

void DeviceWindowTests::showPeripheralRules_data() {
    QTest::addColumn<bool>("oneAtATime");
    QTest::addColumn<int>("before");
    QTest::addColumn<Peripheral>("shown");
    QTest::addColumn<int>("after");
    const int six = Mask({D::TrafficLights, D::SevenSegment, D::Stepper, D::Maze, D::Heater, D::Vdu});
    QTest::newRow("one: RAM open, lights -> lights and RAM")
        << true << Mask({P::Ram()}) << P(D::TrafficLights) << Mask({P::Ram(), D::TrafficLights});
    QTest::newRow("one: lights and RAM, seven-seg -> seven-seg and RAM")
        << true << Mask({P::Ram(), D::TrafficLights}) << P(D::SevenSegment) << Mask({P::Ram(), D::SevenSegment});
    QTest::newRow("one: RAM shown closes all six") << true << six << P::Ram() << Mask({P::Ram()});
    QTest::newRow("one: none (CLO) closes six, keeps RAM")
        << true << (six | Mask({P::Ram()})) << P::None() << Mask({P::Ram()});
    QTest::newRow("one: VDU closes the other five") << true << six << P(D::Vdu) << Mask({D::Vdu});
    QTest::newRow("one: already open stays, others close")
        << true << Mask({D::Maze, D::Heater}) << P(D::Maze) << Mask({D::Maze});
    QTest::newRow("off: lights and seven-seg both open")
        << false << Mask({D::TrafficLights}) << P(D::SevenSegment) << Mask({D::TrafficLights, D::SevenSegment});
    QTest::newRow("off: none closes nothing") << false << six << P::None() << six;
    QTest::newRow("off: RAM added") << false << Mask({D::Stepper}) << P::Ram() << Mask({D::Stepper, P::Ram()});
}

void DeviceWindowTests::showPeripheralRules() {
    QFETCH(bool, oneAtATime);
    QFETCH(int, before);
    QFETCH(Peripheral, shown);
    QFETCH(int, after);
    Fixture f;
    f.pw->oneWindowAtATime = false;
    for (int i = 0; i < 7; ++i)
        if (before & (1 << i)) f.pw->showPeripheral(kAll[i]);
    QCOMPARE(VisibleMask(*f.pw), before);
    f.pw->oneWindowAtATime = oneAtATime;
    f.pw->showPeripheral(shown);
    QCOMPARE(VisibleMask(*f.pw), after);
    // The keyboard focus stays with the main window.
    if (shown != P::None()) QTRY_COMPARE(QApplication::activeWindow(), &f.main);
}

void DeviceWindowTests::fixedBordersOfferNoResizingAndOnlyTheirButtons() {
    Fixture f;
    std::vector<QWidget*> fixed{f.pw->keyboard()};
    for (P w : {P(D::TrafficLights), P(D::SevenSegment), P(D::Stepper), P(D::Maze), P(D::Heater)})
        fixed.push_back(f.pw->window(w));
    for (QWidget* w : fixed) {
        const char* name = qPrintable(w->objectName());
        // The size cannot change: neither smaller nor larger than it is, and a resize is refused.
        QCOMPARE(w->minimumSize(), w->size());
        QCOMPARE(w->maximumSize(), w->size());
        const QSize before = w->size();
        w->resize(before + QSize(50, 50));
        QCOMPARE(w->size(), before);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY2(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint), name);
        QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint), name);
        QVERIFY2(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint), name);
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), w != f.pw->keyboard());
    }
    // The resizable VDU and RAM window keep an ordinary title bar.
    for (P w : {P(D::Vdu), P::Ram()}) QVERIFY(!f.pw->window(w)->windowFlags().testFlag(Qt::CustomizeWindowHint));

    // What the window manager is told on X11: move, close only where there is a close box, never resize,
    // minimize or maximize, and no resize handles.
    using M = MotifHints;
    const MotifHints devices = FixedBorderHints(TitleButtons::CloseOnly);
    const MotifHints keyboard = FixedBorderHints(TitleButtons::None);
    for (const MotifHints& h : {devices, keyboard}) {
        QCOMPARE(h.flags, M::kFunctions | M::kDecorations);
        QCOMPARE(h.functions & (M::kResize | M::kMinimize | M::kMaximize), 0u);
        QCOMPARE(h.decorations & M::kResizeHandles, 0u);
        QVERIFY((h.functions & M::kMove) && (h.decorations & M::kBorder) && (h.decorations & M::kTitle));
    }
    QCOMPARE(devices.functions & M::kClose, M::kClose);
    QCOMPARE(keyboard.functions & M::kClose, 0u);
    QCOMPARE(keyboard.decorations & M::kMenu, 0u); // no window menu, so no close box in it either
}

void DeviceWindowTests::aMinimizedWindowComesBackWhenAskedFor() {
    // Shown again by itself a minimized window would come back minimized, out of reach; asked for from
    // the View menu or by its port, it is restored.
    Fixture f;
    for (P w : {P(D::Maze), P::Ram()}) {
        f.pw->showPeripheral(w);
        QWidget* win = f.pw->window(w);
        win->setWindowState(win->windowState() | Qt::WindowMinimized);
        QVERIFY(win->isMinimized());
        QVERIFY(f.pw->isVisible(w));
        f.pw->showPeripheral(w);
        QVERIFY(!win->isMinimized());
        QVERIFY(win->isVisible());
        // Closed while minimized (one window at a time), then asked for again.
        win->setWindowState(win->windowState() | Qt::WindowMinimized);
        f.pw->hide(w);
        f.pw->showPeripheral(w);
        QVERIFY(!win->isMinimized());
        QVERIFY(win->isVisible());
    }
}

void DeviceWindowTests::closeBoxHidesAndKeepsThePicture() {
    Fixture f;
    f.runner.devices().model<TrafficLightsModel>().write(0x84);
    f.pw->showPeripheral(D::TrafficLights);
    f.pw->modelChanged(DeviceId::TrafficLights);
    auto* lights = f.pw->deviceAs<TrafficLightsWindow>(DeviceId::TrafficLights);
    QVERIFY(lights != nullptr);
    const QImage before = lights->picture();
    QPointer<QWidget> guard(lights);
    for (P w : kAll) {
        f.pw->showPeripheral(w);
        QVERIFY(f.pw->window(w)->close());
        QVERIFY(!f.pw->isVisible(w));
    }
    QCoreApplication::processEvents();
    QVERIFY(!guard.isNull()); // hidden, not destroyed
    f.pw->showPeripheral(D::TrafficLights);
    QVERIFY(lights->isVisible());
    QCOMPARE(lights->picture(), before);
    QCOMPARE(lights->readout->text(), QStringLiteral("10000100"));
}

void DeviceWindowTests::f1OpensTheWindowsHelpTopic() {
    Fixture f;
    std::vector<int> topics;
    const auto record = [&](int t) { topics.push_back(t); };
    QObject::connect(f.pw->keyboard(), &KeyboardWindow::helpRequested, record);
    for (const DeviceWindowRow& row : kDeviceWindows)
        QObject::connect(f.pw->device(row.id), &DeviceWindow::helpRequested, record);
    for (P w : {P(D::SevenSegment), P(D::TrafficLights), P(D::Vdu), P(D::Heater), P(D::Maze), P(D::Stepper), P::Ram()})
        QTest::keyClick(f.pw->window(w), Qt::Key_F1);
    QTest::keyClick(f.pw->keyboard(), Qt::Key_F1);
    QCOMPARE(topics, (std::vector<int>{2, 3, 4, 5, 6, 7, 8})); // the RAM window has no topic
    QVERIFY(!f.pw->keyboard()->isVisible());
}

void DeviceWindowTests::windowsGoWithTheMainWindow() {
    // The main window may be destroyed first (its children go with it); the windows object then
    // must not touch them again.
    Runner runner;
    auto main = std::make_unique<QWidget>();
    DeviceWindows pw({runner.devices(), runner.machine(), &runner.sourceMap()}, main.get());
    pw.showPeripheral(P::Ram());
    main.reset();
    QCOMPARE(pw.window(P::Ram()), nullptr);
    QVERIFY(!pw.isVisible(P::Ram()));
    QCOMPARE(pw.device(DeviceId::Maze), nullptr);
    pw.showPeripheral(DeviceId::TrafficLights);
    pw.modelChanged(DeviceId::Maze);
    pw.repaint(DeviceId::Maze);
    pw.refreshMemoryViews();
    pw.setMemoryView(MemoryView::Source);
    QCOMPARE(pw.waitForKey(), std::optional<uint8_t>()); // no window to ask: no key
}

QTEST_MAIN(DeviceWindowTests)
#include "DeviceWindowTests.moc"
