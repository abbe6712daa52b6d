// The pictures on a HiDPI screen, run with QT_SCALE_FACTOR=2 (two device pixels a pixel): the device
// windows, the VDU and the RAM view make their pictures and text stamps at the ratio, drawn from the
// model at twice the pixels rather than stretched, and show them at their size in the window's pixels.

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include "devices/heater/HeaterWindow.h"
#include "devices/maze/MazeWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/seven_segment/SevenSegmentWindow.h"
#include "devices/stepper/StepperWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "devices/vdu/VduWindow.h"
#include "machine/Machine.h"

using namespace ferrule;

namespace {

const QColor kRed(255, 0, 0);

// What a painter draws at twice the pixels: an image of twice the size that says so, painted in the
// window's pixels.
template <typename Paint>
QImage RenderAtTwice(QSize size, const QColor& ground, Paint paint) {
    QImage img(size * 2, QImage::Format_RGB32);
    img.setDevicePixelRatio(2);
    img.fill(ground);
    QPainter p(&img);
    paint(p);
    return img;
}

// A picture stretched from one device pixel a pixel changes colour only between pixel pairs; one drawn
// at twice the pixels also changes within a pair, where an edge or a glyph falls between them.
bool ChangesWithinPixelPairs(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 1; x < img.width(); x += 2)
            if (img.pixel(x, y) != img.pixel(x - 1, y)) return true;
    return false;
}

struct Drawn {
    QImage picture, render; // the window's kept picture, and the whole picture drawn from the model at twice
    QSize size;             // in the window's pixels
};

// A window after a byte written to its device, by row of the table.
Drawn DrawnAfterAWrite(const QString& device) {
    if (device == QLatin1String("traffic lights")) {
        TrafficLightsModel model;
        TrafficLightsWindow w(model);
        model.write(0x84);
        w.modelChanged();
        return {w.picture(),
                RenderAtTwice({200, 200}, Qt::magenta, [&](QPainter& p) { TrafficLightsWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("seven segment")) {
        SevenSegmentModel model;
        SevenSegmentWindow w(model);
        model.write(0xB6);
        w.modelChanged();
        return {w.picture(),
                RenderAtTwice({200, 200}, Qt::magenta, [&](QPainter& p) { SevenSegmentWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("heater")) {
        HeaterModel model;
        HeaterWindow w(model);
        w.timer->stop();
        model.write(0x80);
        w.modelChanged();
        w.clickAt(83);
        return {w.picture(),
                RenderAtTwice({200, 200}, Qt::magenta, [&](QPainter& p) { HeaterWindow::paint(p, model); }),
                {200, 200}};
    }
    if (device == QLatin1String("maze")) {
        MazeModel model;
        MazeWindow w(model);
        for (uint8_t b : {0x1F, 0x4A, 0x18}) {
            model.write(b);
            w.modelChanged();
        }
        return {w.picture(),
                RenderAtTwice({200, 271}, Qt::magenta, [&](QPainter& p) { MazeWindow::paint(p, model); }),
                {200, 271}};
    }
    StepperModel model;
    StepperWindow w(model);
    model.write(0x03);
    w.modelChanged();
    return {w.picture(),
            RenderAtTwice({200, 218}, Qt::magenta, [&](QPainter& p) { StepperWindow::paint(p, model); }),
            {200, 218}};
}

// A machine whose 256 cells hold a byte each, C0.. a line of text.
void FillRam(Machine& m) {
    for (int a = 0; a < 256; ++a) m.writeRam(a, a < 0xC0 ? (a * 7) & 0xFF : 0x20);
    const char* text = "Hello, HiDPI!";
    for (int i = 0; text[i] != '\0'; ++i) m.writeRam(0xC0 + i, text[i]);
}

} // namespace

class HiDpiPictureTests : public QObject {
    Q_OBJECT
private slots:
    void theScreenHasTwoDevicePixelsAPixel();
    void devicePicturesAtTwiceThePixels_data();
    void devicePicturesAtTwiceThePixels();
    void theWindowShowsItsPictureAtItsSize();
    void textStampsAtTwiceThePixels();
    void vduAndRamViewAtTwiceThePixels();
    void zoomedPicturesAtTheRatioToo();
};

void HiDpiPictureTests::theScreenHasTwoDevicePixelsAPixel() {
    // The rest of this file means nothing at one device pixel a pixel.
    QWidget w;
    QCOMPARE(w.devicePixelRatioF(), 2.0);
}

void HiDpiPictureTests::devicePicturesAtTwiceThePixels_data() {
    QTest::addColumn<QString>("device");
    for (const char* d : {"traffic lights", "seven segment", "heater", "maze", "stepper"}) QTest::newRow(d) << d;
}

void HiDpiPictureTests::devicePicturesAtTwiceThePixels() {
    QFETCH(QString, device);
    const Drawn d = DrawnAfterAWrite(device);
    QCOMPARE(d.picture.devicePixelRatio(), 2.0);
    QCOMPARE(d.picture.size(), d.size * 2);
    // Drawn step by step as the writes came, it is what the model draws at twice the pixels...
    QCOMPARE(d.picture, d.render);
    // ... and not a stretched picture.
    QVERIFY(ChangesWithinPixelPairs(d.picture));
}

void HiDpiPictureTests::theWindowShowsItsPictureAtItsSize() {
    TrafficLightsModel model;
    TrafficLightsWindow w(model);
    model.write(0x84); // the left red and the right green lamp
    w.modelChanged();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(200, 199));
    // The left red lamp's box is (41,24)-(61,44): lit at twice its coordinates in device pixels.
    const QImage& pic = w.picture();
    QCOMPARE(pic.pixelColor(2 * 51, 2 * 34), kRed);
    QCOMPARE(pic.pixelColor(2 * 51 + 1, 2 * 34 + 1), kRed);
    // On the screen, above the readout, every device pixel is the picture's.
    const QImage screen = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.devicePixelRatio(), 2.0);
    const QRect aboveReadout(0, 0, 400, 2 * 170);
    QCOMPARE(screen.copy(aboveReadout), pic.copy(aboveReadout));
}

void HiDpiPictureTests::textStampsAtTwiceThePixels() {
    const QFont font = VduWindow::VduFont();
    const QFontMetrics fm(font);
    TextStamps stamps(font, 2);
    const QImage& stamp = stamps.get(QStringLiteral("A"), Qt::white, Qt::black, 0);
    QCOMPARE(stamp.devicePixelRatio(), 2.0);
    QCOMPARE(stamp.size(), QSize(fm.horizontalAdvance(QLatin1Char('A')), fm.height()) * 2);
    QCOMPARE(TextStamps::WidthOf(stamp), fm.horizontalAdvance(QLatin1Char('A')));
    // A new ratio makes new stamps.
    stamps.setDevicePixelRatio(1);
    QCOMPARE(stamps.get(QStringLiteral("A"), Qt::white, Qt::black, 0).size(),
             QSize(fm.horizontalAdvance(QLatin1Char('A')), fm.height()));
}

void HiDpiPictureTests::vduAndRamViewAtTwiceThePixels() {
    Machine m;
    FillRam(m);
    m.loadRegister(IP, 0x05);

    VduWindow vdu(m);
    vdu.modelChanged();
    QCOMPARE(vdu.picture().devicePixelRatio(), 2.0);
    QCOMPARE(vdu.picture().size(), vdu.size() * 2);
    QCOMPARE(vdu.picture(), RenderAtTwice(vdu.size(), Qt::black,
                                          [&](QPainter& p) { VduWindow::paint(p, m, vdu.cellWidth, vdu.cellHeight); }));
    QVERIFY(ChangesWithinPixelPairs(vdu.picture()));

    MemoryWindow ram(m);
    ram.refresh();
    QCOMPARE(ram.picture().devicePixelRatio(), 2.0);
    QCOMPARE(ram.picture().size(), ram.size() * 2);
    QCOMPARE(ram.picture(), RenderAtTwice(ram.size(), Qt::white, [&](QPainter& p) {
                 MemoryWindow::paint(p, m, MemoryView::Hex, ram.cellWidth, ram.cellHeight);
             }));
    QVERIFY(ChangesWithinPixelPairs(ram.picture()));
    // The IP cell keeps its colours at its place: (cellWidth * 6, cellHeight * 1) in the window's pixels.
    QCOMPARE(ram.picture().pixelColor(2 * ram.cellWidth * 6, 2 * ram.cellHeight), kRed);
}

void HiDpiPictureTests::zoomedPicturesAtTheRatioToo() {
    // At 150% on a screen of two device pixels a pixel: 300 by 300 window pixels, 600 by 600 device
    // pixels, drawn from the model at three device pixels a picture pixel.
    TrafficLightsModel model;
    TrafficLightsWindow w(model);
    w.setZoom(150);
    model.write(0x84);
    w.modelChanged();
    QCOMPARE(w.picture().devicePixelRatio(), 2.0);
    QCOMPARE(w.picture().size(), QSize(600, 600));
    QCOMPARE(w.picture(), RenderAtTwice({300, 300}, Qt::magenta, [&](QPainter& p) {
                 p.scale(1.5, 1.5);
                 TrafficLightsWindow::paint(p, model);
             }));
    QCOMPARE(w.picture().pixelColor(3 * 51, 3 * 34), kRed);
    QVERIFY(ChangesWithinPixelPairs(w.picture()));
}

QTEST_MAIN(HiDpiPictureTests)
#include "HiDpiPictureTests.moc"
