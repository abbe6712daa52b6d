// The main window on a HiDPI screen, run with QT_SCALE_FACTOR=2 (two device pixels a pixel): its
// picture buttons and the About box's icon are drawn at twice the pixels, not stretched, and the
// layout in the window's pixels is the one of one device pixel a pixel.

#include "WorkbenchFixture.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/AboutBox.h"
#include "workbench/Glyphs.h"

using namespace ferrule;

namespace {

// A picture stretched from one device pixel a pixel changes colour only between pixel pairs.
bool ChangesWithinPixelPairs(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 1; x < img.width(); x += 2)
            if (img.pixel(x, y) != img.pixel(x - 1, y)) return true;
    return false;
}

// Where the picture's device pixels stand whole within the image, if anywhere.
bool Contains(const QImage& image, const QImage& picture) {
    const QImage all = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y + picture.height() <= all.height(); ++y)
        for (int x = 0; x + picture.width() <= all.width(); ++x) {
            bool same = true;
            for (int py = 0; py < picture.height() && same; ++py)
                for (int px = 0; px < picture.width() && same; ++px) {
                    const QRgb want = picture.pixel(px, py);
                    same = qAlpha(want) < 255 || all.pixel(x + px, y + py) == want;
                }
            if (same) return true;
        }
    return false;
}

} // namespace

class HiDpiWorkbenchTests : public BenchTests {
    Q_OBJECT

private slots:
    void pictureButtonsAtTwiceThePixels() {
        b.start();
        QCOMPARE(b.form().devicePixelRatioF(), 2.0);
        // The layout in the window's pixels is unchanged.
        QCOMPARE(b.ui().registerLines[SR]->geometry(), QRect(146, 37, 77, 15));
        QCOMPARE(b.ui().fileOpenButton->geometry(), QRect(288, 3, 23, 23));
        for (const DeviceWindowRow& row : kDeviceWindows) {
            QToolButton* button = b.deviceButton(row.id);
            const QPixmap shown = button->icon().pixmap(QSize(16, 16), 2.0);
            QCOMPARE(shown.devicePixelRatio(), 2.0);
            QCOMPARE(shown.size(), QSize(32, 32));
            const QImage picture = ButtonPicture(row.paintButton, 2).toImage();
            QCOMPARE(shown.toImage(), picture);
            // On the screen the button shows those device pixels as they are.
            QVERIFY2(Contains(button->grab().toImage(), picture), row.buttonName);
        }
        // The lamps' round edges and the open folder's slanted lines fall between pixel pairs.
        const QPixmap lights = b.deviceButton(DeviceId::TrafficLights)->icon().pixmap(QSize(16, 16), 2.0);
        QVERIFY(ChangesWithinPixelPairs(lights.toImage()));
        const QPixmap open = b.ui().fileOpenButton->icon().pixmap(QSize(16, 16), 2.0);
        QCOMPARE(open.size(), QSize(32, 32));
        QVERIFY(ChangesWithinPixelPairs(open.toImage()));
    }

    void aboutBoxIconAtTwiceThePixels() {
        b.start();
        const QPixmap icon = b.form().aboutBox()->icon->pixmap();
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(icon.size(), QSize(158, 158));
        QCOMPARE(b.form().aboutBox()->icon->size(), QSize(79, 79));
    }
};

QTEST_MAIN(HiDpiWorkbenchTests)
#include "HiDpiWorkbenchTests.moc"
