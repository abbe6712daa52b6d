// The pictures of the five port devices, rendered offscreen and read pixel by pixel.

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "devices/heater/HeaterWindow.h"
#include "devices/maze/MazeWindow.h"
#include "devices/seven_segment/SevenSegmentWindow.h"
#include "devices/stepper/StepperWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "machine/RegisterText.h"

using namespace ferrule;

namespace {

const QColor kRed(255, 0, 0), kYellow(255, 255, 0), kLime(0, 255, 0), kBlack(0, 0, 0), kWhite(255, 255, 255);
const QColor kTeal(0, 128, 128), kSilver(192, 192, 192), kOlive(128, 128, 0);

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
QColor At(const QImage& img, QPointF pt) { return img.pixelColor(qRound(pt.x()), qRound(pt.y())); }

template <typename Paint>
QImage Render(QSize size, Paint paint) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    paint(p);
    return img;
}

// Centre of a lamp box of the traffic lights.
QPoint LampCentre(int i) {
    const LampBox& b = TrafficLightsModel::Lamps()[static_cast<size_t>(i)];
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// A pixel in the middle of a segment's bar: the middle of its middle line.
QPoint SegmentMiddle(uint8_t mask, int display) {
    const auto lines = SevenSegmentModel::SegmentLines(mask, display);
    const PixelLine& l = lines[lines.size() / 2];
    return {(l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2};
}

// Glyph pixels of dark text (antialiased edges included).
int CountDark(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

} // namespace

class DevicePictureTests : public QObject {
    Q_OBJECT
private slots:
    void terminalStrips_data();
    void terminalStrips();
    void trafficLampsFollowTheByte_data();
    void trafficLampsFollowTheByte();
    void trafficLightsDarkBeforeTheFirstOut();
    void sevenSegmentDigits_data();
    void sevenSegmentDigits();
    void sevenSegmentKeepsTheOtherDisplay();
    void heaterMercuryTopAndText_data();
    void heaterMercuryTopAndText();
    void heaterTimerAndLabels();
    void mazeWallsTextAndTrail();
    void mazeKeptPictureMatchesTheModel();
    void mazeRetracedTrailPaintsTheSame();
    void stepperRotorCoilsAndBits();
    void stepperKeptPictureMatchesTheModel();
};

void DevicePictureTests::terminalStrips_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("msbX");
    QTest::addColumn<int>("boxTop");
    QTest::addColumn<QRect>("msbLabel");
    QTest::addColumn<QColor>("labelColour");
    TrafficLightsModel lights;
    SevenSegmentModel sevenSegment;
    HeaterModel heater;
    QTest::newRow("traffic lights") << Render(QSize(200, 200),
                                              [&](QPainter& p) { TrafficLightsWindow::paint(p, lights); })
                                    << 68 << 161 << QRect(30, 156, 32, 14) << QColor(230, 230, 210);
    QTest::newRow("seven segment") << Render(QSize(200, 200),
                                             [&](QPainter& p) { SevenSegmentWindow::paint(p, sevenSegment); })
                                   << 66 << 174 << QRect(26, 169, 32, 14) << kWhite;
    // The heater's boxes stand a pixel higher above their terminal line than the others'.
    QTest::newRow("heater") << Render(QSize(200, 200), [&](QPainter& p) { HeaterWindow::paint(p, heater); }) << 62
                            << 137 << QRect(22, 132, 34, 12) << kWhite;
}

void DevicePictureTests::terminalStrips() {
    QFETCH(QImage, picture);
    QFETCH(int, msbX);
    QFETCH(int, boxTop);
    QFETCH(QRect, msbLabel);
    QFETCH(QColor, labelColour);
    const QColor outline(120, 90, 20), gold(220, 175, 60);
    for (int bit = 7; bit >= 0; --bit) {
        const int x = msbX + 8 * (7 - bit);
        // A 5 by 5 outline (a 4 by 4 rectangle with its 1-pixel pen) around a gold inside.
        QCOMPARE(At(picture, x - 2, boxTop), outline);
        QCOMPARE(At(picture, x + 2, boxTop + 4), outline);
        QCOMPARE(At(picture, x, boxTop + 2), gold);
        QVERIFY(At(picture, x, boxTop - 1) != outline);
        QVERIFY(At(picture, x, boxTop + 5) != outline);
    }
    // "MSB" in the label colour, right-aligned against the strip.
    int label = 0;
    for (int y = msbLabel.top(); y <= msbLabel.bottom(); ++y)
        for (int x = msbLabel.left(); x <= msbLabel.right(); ++x) label += At(picture, x, y) == labelColour;
    QVERIFY(label > 5);
}

void DevicePictureTests::trafficLampsFollowTheByte_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("readout");
    QTest::newRow("84 left red, right green") << 0x84 << "10000100";
    QTest::newRow("03 all dark") << 0x03 << "00000011";
    QTest::newRow("FC all lit") << 0xFC << "11111100";
    QTest::newRow("48 both ambers") << 0x48 << "01001000";
}

void DevicePictureTests::trafficLampsFollowTheByte() {
    QFETCH(int, byte);
    QFETCH(QString, readout);
    TrafficLightsModel model;
    TrafficLightsWindow w(model);
    model.write(static_cast<uint8_t>(byte));
    w.modelChanged();
    QCOMPARE(w.readout->text(), readout);
    const QImage& pic = w.picture();
    for (int i = 0; i < 6; ++i) {
        const LampBox& b = TrafficLightsModel::Lamps()[static_cast<size_t>(i)];
        const QColor want = (byte & b.mask) ? ToQColor(b.litColour) : kBlack;
        QCOMPARE(At(pic, LampCentre(i)), want);
        // The whole disc is filled, up to just inside its outline.
        QCOMPARE(At(pic, b.left + 3, (b.top + b.bottom) / 2), want);
        QCOMPARE(At(pic, (b.left + b.right) / 2, b.bottom - 4), want);
        // Just outside the box is the housing, not the lamp.
        QVERIFY(At(pic, b.right + 1, (b.top + b.bottom) / 2) != want || want == kBlack);
    }
    // The kept picture is what paint() draws from the model.
    QCOMPARE(pic, Render(QSize(200, 200), [&](QPainter& p) { TrafficLightsWindow::paint(p, model); }));
}

void DevicePictureTests::trafficLightsDarkBeforeTheFirstOut() {
    TrafficLightsModel model;
    TrafficLightsWindow w(model);
    QCOMPARE(w.readout->text(), QStringLiteral("00000000"));
    QCOMPARE(w.readout->geometry(), QRect(64, 176, 64, 16));
    for (int i = 0; i < 6; ++i) {
        const QColor c = At(w.picture(), LampCentre(i));
        QVERIFY2(c.red() < 60 && c.green() < 60 && c.blue() < 60, "a housing lamp is dark before any OUT 01");
    }
    // Sky at the top, housings around the lamps.
    QVERIFY(At(w.picture(), 100, 5).blue() > 200);
    QCOMPARE(At(w.picture(), 36, 55).red() < 40, true);
}

void DevicePictureTests::sevenSegmentDigits_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    const int digits[10] = {0xFA, 0x0A, 0xB6, 0x9E, 0x4E, 0xDC, 0xFC, 0x8A, 0xFE, 0xDE};
    for (int d = 0; d < 10; ++d)
        QTest::newRow(qPrintable(QStringLiteral("%1 and %2").arg(d).arg(9 - d))) << digits[d] << (digits[9 - d] | 1);
}

void DevicePictureTests::sevenSegmentDigits() {
    QFETCH(int, left);
    QFETCH(int, right);
    SevenSegmentModel model;
    SevenSegmentWindow w(model);
    model.write(static_cast<uint8_t>(left));
    w.modelChanged();
    model.write(static_cast<uint8_t>(right));
    w.modelChanged();
    QCOMPARE(w.readout->text(), QString::fromStdString(BinaryDigits(static_cast<uint8_t>(right))));
    for (uint8_t mask = 0x80; mask >= 0x02; mask >>= 1) {
        QCOMPARE(At(w.picture(), SegmentMiddle(mask, 0)), (left & mask) ? kYellow : kBlack);
        QCOMPARE(At(w.picture(), SegmentMiddle(mask, 1)), (right & mask) ? kYellow : kBlack);
        // Every pixel of every line of the segment has the colour.
        for (const PixelLine& l : SevenSegmentModel::SegmentLines(mask, 1)) {
            QCOMPARE(At(w.picture(), l.x1, l.y1), (right & mask) ? kYellow : kBlack);
            QCOMPARE(At(w.picture(), l.x2, l.y2), (right & mask) ? kYellow : kBlack);
        }
    }
    // Between the bars of a segment pair the body stays black: the bars are 5 pixels thick.
    QCOMPARE(At(w.picture(), 56, 53), kBlack);
}

void DevicePictureTests::sevenSegmentKeepsTheOtherDisplay() {
    SevenSegmentModel model;
    SevenSegmentWindow w(model);
    // Before the first OUT 02 the segments show as outlines only.
    const QColor ghost = At(w.picture(), SegmentMiddle(0x80, 0));
    QVERIFY(ghost != kBlack && ghost != kYellow);
    model.write(0xFA); // 0 on the left
    w.modelChanged();
    QCOMPARE(At(w.picture(), SegmentMiddle(0x80, 1)), kBlack); // the right one painted black too
    model.write(0xFF);                                         // all of the right
    w.modelChanged();
    model.write(0x01); // right blank, left kept
    w.modelChanged();
    for (uint8_t mask = 0x80; mask >= 0x02; mask >>= 1) {
        QCOMPARE(At(w.picture(), SegmentMiddle(mask, 1)), kBlack);
        QCOMPARE(At(w.picture(), SegmentMiddle(mask, 0)), (0xFA & mask) ? kYellow : kBlack);
    }
    QCOMPARE(w.readout->text(), QStringLiteral("00000001"));
    QCOMPARE(w.picture(), Render(QSize(200, 200), [&](QPainter& p) { SevenSegmentWindow::paint(p, model); }));
}

void DevicePictureTests::heaterMercuryTopAndText_data() {
    QTest::addColumn<int>("clickY");
    QTest::addColumn<int>("topY");
    QTest::addColumn<QString>("readout");
    QTest::newRow("y 83: 22 degrees") << 83 << 150 - 66 << "00000001";
    QTest::newRow("y 90: 20 degrees") << 90 << 150 - 60 << "00000000";
    QTest::newRow("y 20: clamped to 40") << 20 << 30 << "00000001";
    QTest::newRow("y 160: clamped to 0") << 160 << 150 << "00000000";
}

void DevicePictureTests::heaterMercuryTopAndText() {
    QFETCH(int, clickY);
    QFETCH(int, topY);
    QFETCH(QString, readout);
    HeaterModel model;
    HeaterWindow w(model);
    w.timer->stop();
    // A press anywhere on the picture sets the temperature from its height.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(20, clickY));
    QCOMPARE(model.mercuryTopY(), topY);
    const QImage& pic = w.picture();
    for (int x : {169, 170}) {
        QCOMPARE(At(pic, x, topY), kRed);
        QCOMPARE(At(pic, x, 150), kRed);
        if (topY > 30) QCOMPARE(At(pic, x, topY - 1), kWhite);
    }
    QCOMPARE(w.readout->text(), readout);
    // The temperature text stands on white at (80,172) and has black glyph pixels.
    QCOMPARE(At(pic, 80, 172), kWhite);
    QVERIFY(CountDark(pic, QRect(80, 172, 90, 14)) > 20);
    QCOMPARE(pic, Render(QSize(200, 200), [&](QPainter& p) { HeaterWindow::paint(p, model); }));
}

void DevicePictureTests::heaterTimerAndLabels() {
    HeaterModel model;
    HeaterWindow w(model);
    QCOMPARE(w.timer->interval(), 1000);
    QVERIFY(w.timer->isActive()); // ticks from creation, shown or not
    QVERIFY(w.heaterLamp->text().isEmpty());
    model.write(0x80);
    w.modelChanged();
    QCOMPARE(w.heaterLamp->text(), QStringLiteral("  ON"));
    QVERIFY(w.heaterLamp->styleSheet().contains(QStringLiteral("background: rgb(255,0,0)")));
    QCOMPARE(w.readout->text(), QStringLiteral("10000000"));
    for (int i = 0; i < 32; ++i) w.tick();
    QCOMPARE(w.readout->text(), QStringLiteral("10000001")); // 22.21 degrees
    QCOMPARE(At(w.picture(), 169, 150 - qRound(model.temperature * 3)), kRed);
    model.write(0x03);
    w.modelChanged();
    QCOMPARE(w.heaterLamp->text(), QStringLiteral("  OFF"));
    QVERIFY(w.heaterLamp->styleSheet().contains(QStringLiteral("palette(button)"))); // the lamp's colours switch too
    QCOMPARE(w.readout->text(), QStringLiteral("00000011"));                         // thermostat still on at 22.21
    // One real tick of the running timer cools the room below the set point and redraws the
    // readout in its two-bit form.
    w.timer->setInterval(10);
    QTRY_COMPARE_WITH_TIMEOUT(w.readout->text(), QStringLiteral("00000000"), 2000);
    QVERIFY(model.temperature < 22.0);
}

void DevicePictureTests::mazeWallsTextAndTrail() {
    MazeModel model;
    MazeWindow w(model);
    const QImage& pic = w.picture();
    QCOMPARE(pic.size(), QSize(200, 271));
    QCOMPARE(At(pic, 20, 20), kYellow);                    // the head at its start
    QCOMPARE(At(pic, 15, 20), kRed);                       // its outline
    QCOMPARE(At(pic, 40, 100), kOlive);                    // wall (40,4)-(40,159)
    QCOMPARE(At(pic, 100, 80), kOlive);                    // wall (40,80)-(120,80)
    QCOMPARE(At(pic, 160, 150), kOlive);                   // wall (160,40)-(160,196)
    QCOMPARE(At(pic, 80, 150), kOlive);                    // wall (80,196)-(80,120)
    QCOMPARE(At(pic, 196, 100), kBlack);                   // right edge of the field
    QCOMPARE(At(pic, 100, 196), kBlack);                   // bottom edge of the field
    QCOMPARE(At(pic, 1, 100), kBlack);                     // frame
    QCOMPARE(At(pic, 60, 170), kLime);                     // corridor
    QVERIFY(CountDark(pic, QRect(5, 205, 180, 60)) > 300); // the four text lines
    QCOMPARE(At(pic, 7, 240), kLime);                      // readout background before any move

    QVERIFY(model.write(0x4A)); // down 10
    w.modelChanged();
    // Discs at y 20..30, each drawn over the one before: the head is yellow, the path is covered by
    // yellow discs and their red outlines, and the field below the last disc is untouched.
    QCOMPARE(At(pic, 20, 30), kYellow);
    for (int y = 16; y <= 34; ++y) QVERIFY(At(pic, 20, y) == kYellow || At(pic, 20, y) == kRed);
    QCOMPARE(At(pic, 20, 36), kLime);
    QCOMPARE(At(pic, 7, 240), kYellow); // the readout on the fill colour of the head
    QVERIFY(model.write(0x1F));         // right 15: trail across
    w.modelChanged();
    QCOMPARE(At(pic, 35, 30), kYellow);
    model.write(0xFF);
    w.modelChanged();
    QCOMPARE(At(pic, 20, 30), kLime); // the old trail is gone
    QCOMPARE(At(pic, 20, 20), kYellow);
}

void DevicePictureTests::mazeKeptPictureMatchesTheModel() {
    MazeModel model;
    MazeWindow w(model);
    const uint8_t moves[] = {0x4F, 0x1F, 0x1F, 0x8A, 0x2C, 0xC3, 0x10, 0x13, 0xFF, 0x4F, 0x4F, 0x1F, 0x85};
    for (uint8_t b : moves) {
        model.write(b);
        w.modelChanged();
        QCOMPARE(w.picture(), Render(QSize(200, 271), [&](QPainter& p) { MazeWindow::paint(p, model); }));
    }
}

// A snake that walks the same corridors again and again: a whole picture draws each place once, and
// must still be the picture its walks drew one head after another.
void DevicePictureTests::mazeRetracedTrailPaintsTheSame() {
    MazeModel model;
    MazeWindow w(model);
    const uint8_t moves[] = {0x4F, 0x1F, 0x8F, 0x2F, 0x4A, 0x18, 0x8A, 0x28};
    for (int i = 0; i < 400; ++i) {
        QVERIFY(model.write(moves[i % 8]));
        w.modelChanged();
    }
    size_t drawn = 0;
    for (size_t i = 0; i < model.trail().size(); ++i) drawn += model.isLatestDrawing(i) ? 1 : 0;
    QVERIFY(drawn * 10 < model.trail().size()); // most drawings are repeats
    const QImage everyHead = Render(QSize(200, 271), [&](QPainter& p) {
        MazeWindow::paintEmptyMaze(p);
        for (const HeadPos& h : model.trail()) MazeWindow::paintHead(p, h);
        MazeWindow::paintReadout(p, model);
    });
    QCOMPARE(w.picture(), everyHead);
    QCOMPARE(Render(QSize(200, 271), [&](QPainter& p) { MazeWindow::paint(p, model); }), everyHead);
}

void DevicePictureTests::stepperRotorCoilsAndBits() {
    StepperModel model;
    StepperWindow w(model);
    const QImage& pic = w.picture();
    // At rest: spokes at 0, 40, ... degrees; teal between them; lime coils.
    QCOMPARE(At(pic, StepperWindow::PointAt(0, 50)), kSilver);
    QCOMPARE(At(pic, StepperWindow::PointAt(80, 50)), kSilver);
    QCOMPARE(At(pic, StepperWindow::PointAt(20, 45)), kTeal);
    QCOMPARE(At(pic, StepperWindow::PointAt(0, 66)), kLime);
    QCOMPARE(At(pic, 100, 185), kWhite); // the wire of coil 0 down to the bits
    QCOMPARE(StepperWindow::BitX(0), 96);
    QCOMPARE(StepperWindow::BitX(1), 83);
    QCOMPARE(StepperWindow::BitX(2), 71);
    QCOMPARE(StepperWindow::BitX(3), 60);
    QCOMPARE(StepperWindow::BitX(7), 20);

    model.write(0x0C); // three half steps: to -25 degrees
    w.modelChanged();
    QCOMPARE(At(pic, StepperWindow::PointAt(-25, 50)), kSilver);
    QCOMPARE(At(pic, StepperWindow::PointAt(15, 50)), kSilver);
    QCOMPARE(At(pic, StepperWindow::PointAt(0, 50)), kTeal);  // the old spoke is erased
    QCOMPARE(At(pic, StepperWindow::PointAt(0, 66)), kLime);  // coil 0: bit 0 not set
    QCOMPARE(At(pic, StepperWindow::PointAt(10, 66)), kRed);  // coil 1: bit 3
    QCOMPARE(At(pic, StepperWindow::PointAt(20, 66)), kRed);  // coil 2: bit 2
    QCOMPARE(At(pic, StepperWindow::PointAt(30, 66)), kLime); // coil 3: bit 1

    model.write(0xF1); // pattern 1 from 12: too far, the rotor stays
    w.modelChanged();
    QCOMPARE(At(pic, StepperWindow::PointAt(-25, 50)), kSilver);
    // Bits 7..4 and 0 set: yellow on red; bits 3..1 black on lime; "LSB" on lime at x 106.
    for (int k = 0; k < 8; ++k) {
        const bool set = (0xF1 >> k) & 1;
        QCOMPARE(At(pic, StepperWindow::BitX(k), 194), set ? kRed : kLime);
    }
    QCOMPARE(At(pic, 106, 194), kLime);
}

void DevicePictureTests::stepperKeptPictureMatchesTheModel() {
    StepperModel model;
    StepperWindow w(model);
    const uint8_t bytes[] = {0x03, 0x02, 0x06, 0x04, 0x0C, 0x05, 0x08, 0x09, 0x00, 0x01, 0x04, 0x0C, 0xF9};
    for (uint8_t b : bytes) {
        model.write(b);
        w.modelChanged();
        QCOMPARE(w.picture(), Render(QSize(200, 218), [&](QPainter& p) { StepperWindow::paint(p, model); }));
    }
}

QTEST_MAIN(DevicePictureTests)
#include "DevicePictureTests.moc"
