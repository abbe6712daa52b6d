// The zoom of the device windows: the edge maths of a layout, the pictures drawn afresh at the factor
// (every change drawn into the kept picture as a render at the factor draws it), the controls over
// them, the keyboard window, the VDU and the RAM window.

#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "devices/common/ZoomLayout.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/maze/MazeWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/seven_segment/SevenSegmentWindow.h"
#include "devices/stepper/StepperWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "devices/vdu/VduWindow.h"
#include "machine/Machine.h"

using namespace ferrule;

namespace {

const QColor kRed(255, 0, 0), kBlack(0, 0, 0);

// The whole picture of 100% size drawn from the model at a percent, through a scaled painter.
template <typename Paint>
QImage RenderAt(QSize size, int percent, const QColor& ground, Paint paint) {
    QImage img(Zoomed(size, percent), QImage::Format_RGB32);
    img.fill(ground);
    QPainter p(&img);
    p.scale(percent / 100.0, percent / 100.0);
    paint(p);
    return img;
}

// A device window zoomed, then driven by writes (or ticks), each drawn into its kept picture.
struct Driven {
    QImage picture, render; // the kept picture, and the whole picture drawn from the model at the percent
    QSize size;             // of the picture at 100%
};

Driven DriveAtZoom(const QString& device, int percent) {
    if (device == QLatin1String("traffic lights")) {
        TrafficLightsModel model;
        TrafficLightsWindow w(model);
        w.setZoom(percent);
        for (uint8_t b : {0x84, 0x48, 0xFC, 0x30}) {
            model.write(b);
            w.modelChanged();
        }
        return {w.picture(),
                RenderAt({200, 200}, percent, Qt::magenta, [&](QPainter& p) { TrafficLightsWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("seven segment")) {
        SevenSegmentModel model;
        SevenSegmentWindow w(model);
        w.setZoom(percent);
        for (uint8_t b : {0xFA, 0x0B, 0xB7, 0x01}) {
            model.write(b);
            w.modelChanged();
        }
        return {w.picture(),
                RenderAt({200, 200}, percent, Qt::magenta, [&](QPainter& p) { SevenSegmentWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("heater")) {
        HeaterModel model;
        HeaterWindow w(model);
        w.timer->stop();
        w.setZoom(percent);
        model.write(0x80);
        w.modelChanged();
        for (int i = 0; i < 12; ++i) w.tick(); // heating: each text at least as long as the one before
        return {w.picture(),
                RenderAt({200, 200}, percent, Qt::magenta, [&](QPainter& p) { HeaterWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("maze")) {
        MazeModel model;
        MazeWindow w(model);
        w.setZoom(percent);
        for (uint8_t b : {0x1F, 0x4A, 0x18, 0xFF, 0x4F, 0x1F, 0x85}) {
            model.write(b);
            w.modelChanged();
        }
        return {w.picture(),
                RenderAt({200, 271}, percent, Qt::magenta, [&](QPainter& p) { MazeWindow::paint(p, model); }),
                {200, 271}};
    }
    StepperModel model;
    StepperWindow w(model);
    w.setZoom(percent);
    for (uint8_t b : {0x03, 0x02, 0x0C, 0x05, 0x08, 0xF9}) {
        model.write(b);
        w.modelChanged();
    }
    return {w.picture(),
            RenderAt({200, 218}, percent, Qt::magenta, [&](QPainter& p) { StepperWindow::paint(p, model); }),
            {200, 218}};
}

// A machine whose 256 cells hold a byte each, C0.. a line of text.
void FillRam(Machine& m) {
    for (int a = 0; a < 256; ++a) m.writeRam(a, a < 0xC0 ? (a * 7) & 0xFF : 0x20);
    const char* text = "Zoomed text";
    for (int i = 0; text[i] != '\0'; ++i) m.writeRam(0xC0 + i, text[i]);
}

} // namespace

class DeviceZoomTests : public QObject {
    Q_OBJECT
private slots:
    void edgesAreZoomedNotSizes_data();
    void edgesAreZoomedNotSizes();
    void neighboursStayNeighbours();
    void sizesAt100ComeBack();
    void fontsByTheirSize_data();
    void fontsByTheirSize();
    void picturesDrawnAtTheFactor_data();
    void picturesDrawnAtTheFactor();
    void trafficLampAtTwiceItsPlace();
    void heaterClickAtTheZoom();
    void keyboardWindowAtTheZoom();
    void vduAtTheZoom();
    void ramWindowAtTheZoom();
};

void DeviceZoomTests::edgesAreZoomedNotSizes_data() {
    QTest::addColumn<QRect>("at");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("zoomed");
    QTest::newRow("100% as it is") << QRect(361, 3, 60, 23) << 100 << QRect(361, 3, 60, 23);
    QTest::newRow("200% twice") << QRect(361, 3, 60, 23) << 200 << QRect(722, 6, 120, 46);
    // Slow at 125%: x 527.5 rounds to 528, its right edge 570 stays 570: 42 wide, not round(42.5).
    QTest::newRow("Slow at 125%") << QRect(422, 26, 34, 23) << 125 << QRect(528, 33, 42, 28);
    QTest::newRow("Fast at 125%") << QRect(456, 26, 35, 23) << 125 << QRect(570, 33, 44, 28);
    QTest::newRow("picture button at 175%") << QRect(312, 26, 23, 23) << 175 << QRect(546, 46, 40, 40);
    QTest::newRow("the invisible buttons stay flat") << QRect(568, 26, 20, 0) << 150 << QRect(852, 39, 30, 0);
    QTest::newRow("a half rounds away from zero") << QRect(-2, 2, 4, 2) << 125 << QRect(-3, 3, 6, 2);
}

void DeviceZoomTests::edgesAreZoomedNotSizes() {
    QFETCH(QRect, at);
    QFETCH(int, percent);
    QFETCH(QRect, zoomed);
    QCOMPARE(Zoomed(at, percent), zoomed);
}

void DeviceZoomTests::neighboursStayNeighbours() {
    // The main window's Run, Slow and Fast, Continue: controls that touch or stand a pixel apart at
    // 100% touch or stand apart at every zoom, without a gap or an overlap of their own.
    const QRect slow(422, 26, 34, 23), fast(456, 26, 35, 23), run(422, 3, 69, 23), cont(492, 3, 68, 23);
    for (int percent = 100; percent <= 300; percent += 25) {
        const QRect s = Zoomed(slow, percent), f = Zoomed(fast, percent), r = Zoomed(run, percent);
        const QRect c = Zoomed(cont, percent);
        QCOMPARE(s.right() + 1, f.left());          // touching at 100%: touching
        QCOMPARE(s.left(), r.left());               // one column
        QCOMPARE(f.right(), r.right());             // Slow and Fast as wide as Run above them
        const int gap = c.left() - (r.right() + 1); // a pixel at 100%: a pixel times the factor
        QVERIFY2(gap >= 1 && gap <= 3, qPrintable(QString::number(gap)));
    }
}

void DeviceZoomTests::sizesAt100ComeBack() {
    // A size kept at 100% (the settings file's) comes back the same from any zoom.
    for (int percent = 100; percent <= 300; percent += 25)
        for (int x = 0; x <= 2000; ++x) QCOMPARE(Unzoomed(ZoomedEdge(x, percent), percent), x);
    QCOMPARE(Unzoomed(1283, 200), 642); // 641.5 rounds away from zero
    QCOMPARE(Rezoomed(QSize(640, 480), 100, 125), QSize(800, 600));
    QCOMPARE(Rezoomed(QSize(800, 600), 125, 300), QSize(1920, 1440));
    QCOMPARE(Rezoomed(QSize(1920, 1440), 300, 100), QSize(640, 480));
}

void DeviceZoomTests::fontsByTheirSize_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<double>("pointSize");
    QTest::newRow("13 px at 100%") << CourierFont(13) << 100 << 13 << -1.0;
    QTest::newRow("13 px at 125%") << CourierFont(13) << 125 << 16 << -1.0;
    QTest::newRow("12 px at 150%") << SansFont(12) << 150 << 18 << -1.0;
    QTest::newRow("32 px at 300%") << SansFont(32) << 300 << 96 << -1.0;
    QFont points;
    points.setPointSizeF(9);
    QTest::newRow("9 pt at 175%") << points << 175 << -1 << 15.75;
}

void DeviceZoomTests::fontsByTheirSize() {
    QFETCH(QFont, font);
    QFETCH(int, percent);
    QFETCH(int, pixelSize);
    QFETCH(double, pointSize);
    const QFont f = Zoomed(font, percent);
    QCOMPARE(f.pixelSize(), pixelSize);
    if (pointSize > 0) QCOMPARE(f.pointSizeF(), pointSize);
    QCOMPARE(f.family(), font.family());
    QCOMPARE(f.bold(), font.bold());
}

void DeviceZoomTests::picturesDrawnAtTheFactor_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("percent");
    for (const QString d : {"traffic lights", "seven segment", "heater", "maze", "stepper"})
        for (int percent : {125, 200, 300})
            QTest::newRow(qPrintable(QStringLiteral("%1 at %2%").arg(d).arg(percent))) << d << percent;
}

void DeviceZoomTests::picturesDrawnAtTheFactor() {
    QFETCH(QString, device);
    QFETCH(int, percent);
    const Driven d = DriveAtZoom(device, percent);
    QCOMPARE(d.picture.size(), Zoomed(d.size, percent));
    // The changes of every write went into the picture at the factor, not at 100%.
    QCOMPARE(d.picture, d.render);
}

void DeviceZoomTests::trafficLampAtTwiceItsPlace() {
    TrafficLightsModel model;
    TrafficLightsWindow w(model);
    w.setZoom(200);
    QCOMPARE(w.size(), QSize(400, 398));
    QCOMPARE(w.readout->geometry(), QRect(128, 352, 128, 32));
    QCOMPARE(w.readout->font().pixelSize(), 26);
    model.write(0x84);
    w.modelChanged();
    // The left red lamp's box is (41,24)-(61,44): lit around twice its centre, dark beyond twice its edge.
    QCOMPARE(w.picture().pixelColor(2 * 51, 2 * 34), kRed);
    QCOMPARE(w.picture().pixelColor(2 * 43, 2 * 34), kRed);
    QVERIFY(w.picture().pixelColor(2 * 51, 2 * 55) != kRed); // the amber lamp below, dark
    // As the window shows it.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.grab().toImage().pixelColor(2 * 51, 2 * 34), kRed);
    // Back at 100% it is the picture it always was.
    w.setZoom(100);
    QCOMPARE(w.size(), QSize(200, 199));
    QCOMPARE(w.readout->geometry(), QRect(64, 176, 64, 16));
    QCOMPARE(w.picture().pixelColor(51, 34), kRed);
}

void DeviceZoomTests::heaterClickAtTheZoom() {
    // The press's height counts in the picture's pixels at 100%: y 83 at 100% is 166 at 200%.
    HeaterModel model;
    HeaterWindow w(model);
    w.timer->stop();
    w.setZoom(200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(340, 166));
    QCOMPARE(model.temperature, 22.0);
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(340, 181)); // 90.5 at 100%: y 90
    QCOMPARE(model.temperature, 20.0);
    QCOMPARE(w.heaterLamp->geometry(), QRect(50, 184, 134, 32));
}

void DeviceZoomTests::keyboardWindowAtTheZoom() {
    KeyboardWindow w;
    w.setZoom(150);
    QCOMPARE(w.size(), QSize(642, 59)); // 428 by 39 at 100%
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.prompt->geometry(), QRect(3, 2, 630, 55));
    QCOMPARE(w.prompt->font().pixelSize(), 48);
    w.setZoom(100);
    QCOMPARE(w.size(), KeyboardWindow::kClientSize);
    QCOMPARE(w.prompt->geometry(), QRect(2, 1, 420, 37));
    QCOMPARE(w.prompt->font().pixelSize(), 32);
}

void DeviceZoomTests::vduAtTheZoom() {
    Machine m;
    FillRam(m);
    VduWindow w(m);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.frameGeometry().size(), QSize(200, 90));
    // The outer size scales, frame and all, from the top left corner; the characters are twice as
    // large and the cells follow the client size.
    const QPoint at = w.pos();
    w.setZoom(200);
    QCOMPARE(w.frameGeometry().size(), QSize(400, 180));
    QCOMPARE(w.pos(), at);
    QCOMPARE(w.cellWidth, int16_t(w.width() / 16));
    QCOMPARE(w.cellHeight, int16_t(w.height() / 4));
    QCOMPARE(w.font().pixelSize(), 26);
    w.refresh();
    QCOMPARE(w.picture(), RenderAt(w.size(), 100, Qt::black,
                                   [&](QPainter& p) { VduWindow::paint(p, m, w.cellWidth, w.cellHeight, 200); }));
    // Resized by the user at 200%, it is that size halved at 100%.
    w.resize(QSize(500, 300) - (w.frameGeometry().size() - w.size()));
    w.setZoom(100);
    QCOMPARE(w.frameGeometry().size(), QSize(250, 150));
    QCOMPARE(w.font().pixelSize(), 13);
}

void DeviceZoomTests::ramWindowAtTheZoom() {
    Machine m;
    FillRam(m);
    m.loadRegister(IP, 0x05);
    MemoryWindow w(m);
    w.applyBounds({134, 265, 375, 300});
    w.normalBounds = w.currentBounds();
    w.sourceBounds = {134, 0, 640, 300};
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setZoom(150);
    // Both placements scale, their places unchanged; the window shows the one of its view.
    QCOMPARE(w.normalBounds, (WindowBounds{134, 265, 563, 450}));
    QCOMPARE(w.sourceBounds, (WindowBounds{134, 0, 960, 450}));
    QCOMPARE(w.currentBounds(), w.normalBounds);
    QCOMPARE(w.panelHeight(), 42);
    QCOMPARE(w.panel->geometry(), QRect(0, w.height() - 42, w.width(), 42));
    QCOMPARE(w.asciiButton->geometry(), QRect(224, 11, 130, 25));
    QCOMPARE(w.asciiButton->font().pixelSize(), 20);
    QCOMPARE(w.cellHeight, int16_t((w.height() - 42) / 17));
    w.refresh();
    QCOMPARE(w.picture(), RenderAt(w.size(), 100, Qt::white, [&](QPainter& p) {
                 MemoryWindow::paint(p, m, MemoryView::Hex, w.cellWidth, w.cellHeight, 150);
             }));
    // The source view at 150% has its own placement at 150%; back at 100% both are as they were.
    w.setMemoryView(MemoryView::Source);
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 0, 960, 450}));
    w.setZoom(100);
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 0, 640, 300}));
    QCOMPARE(w.normalBounds, (WindowBounds{134, 265, 375, 300}));
    QCOMPARE(w.panelHeight(), MemoryWindow::kPanelHeight);
    QCOMPARE(w.asciiButton->geometry(), QRect(149, 7, 87, 17));
}

QTEST_MAIN(DeviceZoomTests)
#include "DeviceZoomTests.moc"
