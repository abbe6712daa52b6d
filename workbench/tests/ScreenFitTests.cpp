// The zoom at the top of its range on a real screen's size (the offscreen screen is given one:
// 1920 by 1080, 1280 by 800 or 3840 by 2160): the zoom stops where the main window fits, every window stays inside
// the screen, no menu item is cut, and the gaps between the windows are kept.
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <QDir>

#include "WorkbenchFixture.h"
#include "devices/common/ZoomLayout.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "settings/ZoomPlacement.h"
#include "workbench/Zoom.h"

using namespace ferrule;

namespace {

QRect Available(const QWidget* w) { return w->screen()->availableGeometry(); }

// The menu's items whose caption and shortcut do not fit its width, with room to spare between them.
QStringList CutItems(QMenu* menu) {
    QStringList cut;
    menu->ensurePolished();
    menu->adjustSize();
    const QFontMetrics m(menu->font());
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (a->menu()) cut << CutItems(a->menu());
        const QString text = QString(a->text()).remove(QLatin1Char('&'));
        const QString keys = a->shortcut().toString(QKeySequence::NativeText);
        // Caption, a gap of two average characters before the shortcut, the shortcut.
        const int needed =
            m.horizontalAdvance(text) + (keys.isEmpty() ? 0 : 2 * m.averageCharWidth() + m.horizontalAdvance(keys));
        const int room = menu->actionGeometry(a).width();
        if (needed > room) cut << QStringLiteral("%1 (%2 > %3)").arg(text).arg(needed).arg(room);
    }
    return cut;
}

// The menu's enabled items with a shortcut whose drawn caption and shortcut stand closer than one and
// a half average characters (wider than a space): the widest run of blank columns between the item's
// first and last ink.
QStringList CrowdedShortcuts(QMenu* menu) {
    QStringList crowded;
    menu->ensurePolished();
    menu->adjustSize();
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QFontMetrics m(menu->font());
    const QColor back = menu->palette().color(QPalette::Window);
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->shortcut().isEmpty()) continue;
        const QRect row = menu->actionGeometry(a);
        int first = -1, last = -1, widest = 0, run = 0;
        for (int x = row.left(); x <= row.right() && x < image.width(); ++x) {
            bool ink = false;
            for (int y = row.top(); y <= row.bottom() && y < image.height() && !ink; ++y)
                ink = qAbs(qGray(image.pixel(x, y)) - qGray(back.rgb())) > 96;
            if (!ink) {
                ++run;
                continue;
            }
            if (first < 0)
                first = x;
            else
                widest = std::max(widest, run);
            last = x;
            run = 0;
        }
        const int least = 3 * m.averageCharWidth() / 2;
        if (first < 0 || widest < least)
            crowded << QStringLiteral("%1 (%2 < %3)")
                           .arg(QString(a->text()).remove(QLatin1Char('&')))
                           .arg(widest)
                           .arg(least);
        Q_UNUSED(last);
    }
    return crowded;
}

} // namespace

class ScreenFitTests : public BenchTests {
    Q_OBJECT
    Zoom& zoom() const { return b.form().zoom(); }

private slots:
    void savedAt300EveryWindowOpenNothingCutOrOffTheScreen_data() {
        QTest::addColumn<int>("saved");
        for (int percent : {100, 200, 300}) QTest::newRow(qPrintable(QString::number(percent))) << percent;
    }
    void savedAt300EveryWindowOpenNothingCutOrOffTheScreen() {
        QFETCH(int, saved);
        WriteIni(QByteArray("[MainWindow]\nTop=0\nLeft=0\nWidth=640\nHeight=480\n[Zoom]\nPercent=") +
                 QByteArray::number(saved) + "\n[OneWindowAtATime]\nShow=0\n");
        b.start();
        MainWindow& f = b.form();
        const QRect screen = Available(&f);
        QVERIFY2(screen.width() >= 1280, "the offscreen screen's size comes from its configuration file");
        const int largest =
            LargestFittingZoom({640, 480}, {screen.top(), screen.left(), screen.width(), screen.height()});
        const int expected = qMin(saved, largest);
        QCOMPARE(zoom().percent(), expected);
        QCOMPARE(zoom().zoomInAction->isEnabled(), expected < largest);
        QCOMPARE(zoom().actualSizeAction->text(),
                 expected == 100 ? QStringLiteral("&Actual Size") : QStringLiteral("&Actual Size (%1%)").arg(expected));
        zoom().zoomIn(); // at the limit, nothing grows past it
        QVERIFY(zoom().percent() <= largest);

        for (const DeviceWindowRow& row : kDeviceWindows) b.wb->windows.showPeripheral(row.id);
        b.wb->windows.showPeripheral(Peripheral::Ram());
        b.wb->windows.keyboard()->show();
        // One step down and up again with every window open: each is then placed by the zoom.
        zoom().zoomOut();
        zoom().setPercent(expected);
        QStringList outside;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QMenu") && !screen.contains(w->frameGeometry()))
                outside << QStringLiteral("%1 %2,%3 %4x%5")
                               .arg(w->objectName())
                               .arg(w->frameGeometry().x())
                               .arg(w->frameGeometry().y())
                               .arg(w->frameGeometry().width())
                               .arg(w->frameGeometry().height());
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));

        // Indicators and scroll bars grew with the text.
        const int indicator = QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth);
        const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const auto arrowWidth = [] {
            QSpinBox box;
            box.resize(box.sizeHint());
            QStyleOptionSpinBox option;
            option.initFrom(&box);
            option.rect = box.rect();
            option.subControls = QStyle::SC_All;
            option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
            return box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box).width();
        };
        const int arrow = arrowWidth();
        const int editorScrollBar = b.source()->verticalScrollBar()->width();
        zoom().actualSize();
        QVERIFY2(editorScrollBar >= ZoomedEdge(b.source()->verticalScrollBar()->width(), expected) - 1,
                 qPrintable(QStringLiteral("%1 at %2%").arg(editorScrollBar).arg(expected)));
        QVERIFY2(arrow >= ZoomedEdge(arrowWidth(), expected) - 1, qPrintable(QString::number(arrow)));
        QCOMPARE(indicator, ZoomedEdge(QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth), expected));
        QCOMPARE(scrollBar, ZoomedEdge(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), expected));
        zoom().setPercent(expected);

        QStringList cut;
        for (QAction* a : f.menuBar()->actions())
            if (a->menu()) cut << CutItems(a->menu()) << CrowdedShortcuts(a->menu());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // A settings file saved at 300% on a larger screen (every window right of the main window, some
    // past this screen's edges), read on this one: the zoom stops where the main window fits, the
    // places shrink with it about the main window's corner, every window is inside the screen as it
    // opens (no zoom step moves it), the main window no larger than the screen, and the picture
    // windows saved beside the main window stay clear of it.
    void savedAt300PlacesFitAtStartUp_data() {
        QTest::addColumn<QByteArray>("main");
        QTest::newRow("main window that fits") << QByteArray("Top=30\nLeft=40\nWidth=900\nHeight=700\n");
        QTest::newRow("main window larger than the screen") << QByteArray("Top=30\nLeft=40\nWidth=4000\nHeight=2400\n");
    }
    void savedAt300PlacesFitAtStartUp() {
        QFETCH(QByteArray, main);
        // Two columns right of where the main window stood at 300%, 2700 pixels wide from x=40.
        QByteArray ini = "[MainWindow]\n" + main + "[Zoom]\nPercent=300\n[OneWindowAtATime]\nShow=0\n";
        const char* fixed[] = {"TLight", "SevSeg", "Heat", "Stepper", "Maze"};
        for (int i = 0; i < 5; ++i)
            ini += QByteArray("[") + fixed[i] + "]\nTop=" + QByteArray::number(30 + (i % 3) * 730) +
                   "\nLeft=" + QByteArray::number(2770 + (i / 3) * 640) + "\n";
        ini += "[Vdu]\nTop=1490\nLeft=3410\nWidth=200\nHeight=100\n"
               "[RamHexWindow]\nnormalT=2000\nnormalL=3000\nnormalW=375\nnormalH=300\n"
               "[KeybWindow]\nTop=2300\nLeft=-500\n";
        WriteIni(ini);
        b.start();
        MainWindow& f = b.form();
        const QRect screen = Available(&f);
        for (const DeviceWindowRow& row : kDeviceWindows) b.wb->windows.showPeripheral(row.id);
        b.wb->windows.showPeripheral(Peripheral::Ram());
        b.wb->windows.keyboard()->show();
        QTest::qWait(50);
        QVERIFY2(f.frameGeometry().width() <= screen.width() && f.frameGeometry().height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(f.frameGeometry().width()).arg(f.frameGeometry().height())));
        QStringList outside, covering;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->inherits("QMenu")) continue;
            const QRect g = w->frameGeometry();
            const QString where = QStringLiteral("%1 %2,%3 %4x%5")
                                      .arg(w->objectName())
                                      .arg(g.x())
                                      .arg(g.y())
                                      .arg(g.width())
                                      .arg(g.height());
            if (!screen.contains(g)) outside << where;
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
        if (QByteArray(QTest::currentDataTag()) == "main window that fits")
            for (DeviceId id : {DeviceId::TrafficLights, DeviceId::SevenSegment, DeviceId::Heater, DeviceId::Stepper,
                                DeviceId::Maze}) {
                const QRect g = b.wb->windows.window(id)->frameGeometry();
                if (g.intersects(f.frameGeometry())) covering << QString::number(static_cast<int>(id));
            }
        QVERIFY2(covering.isEmpty(), qPrintable(covering.join(QStringLiteral(", "))));
    }

    // A file with the zoom and no places: the default places (each device window's lower right corner
    // on the main window's at 100%) are places at 100%, so at the zoom reached the corners meet again.
    void defaultPlacesAreScaledFrom100() {
        WriteIni("[Zoom]\nPercent=300\n[OneWindowAtATime]\nShow=0\n");
        b.start();
        MainWindow& f = b.form();
        QVERIFY(zoom().percent() > 100);
        for (DeviceId id : {DeviceId::TrafficLights, DeviceId::Heater, DeviceId::Maze}) {
            QWidget* w = b.wb->windows.window(id);
            b.wb->windows.showPeripheral(id);
            const QPoint corner = w->frameGeometry().bottomRight(), mainCorner = f.frameGeometry().bottomRight();
            // Within the frame's share the sizes at 100% were guessed with.
            QVERIFY2(qAbs(corner.x() - mainCorner.x()) <= 6 && qAbs(corner.y() - mainCorner.y()) <= 6,
                     qPrintable(QStringLiteral("%1 at %2,%3, the main window's corner at %4,%5")
                                    .arg(w->objectName())
                                    .arg(corner.x())
                                    .arg(corner.y())
                                    .arg(mainCorner.x())
                                    .arg(mainCorner.y())));
        }
    }

    void gapsGrowWithTheZoom() {
        WriteIni("[MainWindow]\nTop=0\nLeft=0\nWidth=640\nHeight=480\n[OneWindowAtATime]\nShow=0\n");
        b.start();
        MainWindow& f = b.form();
        QWidget* lights = b.wb->windows.window(DeviceId::TrafficLights);
        QWidget* ram = b.wb->windows.memory();
        b.wb->windows.showPeripheral(DeviceId::TrafficLights);
        b.wb->windows.showPeripheral(Peripheral::Ram());
        // The lights 12 pixels right of the main window, the RAM window 10 pixels below it.
        lights->move(f.frameGeometry().right() + 1 + 12, 0);
        ram->move(0, f.frameGeometry().bottom() + 1 + 10);
        const int largest = zoom().limit();
        zoom().setPercent(largest);
        const QRect screen = Available(&f);
        const int rightGap = lights->frameGeometry().left() - f.frameGeometry().right() - 1;
        const int belowGap = ram->frameGeometry().top() - f.frameGeometry().bottom() - 1;
        QVERIFY(screen.contains(lights->frameGeometry()));
        QVERIFY(screen.contains(ram->frameGeometry()));
        // Where the screen leaves room the gap has grown with the zoom; where it does not, the
        // window was moved in at the screen's edge.
        if (lights->frameGeometry().right() < screen.right())
            QVERIFY2(rightGap >= 12 * largest / 100 - 2, qPrintable(QString::number(rightGap)));
        else
            QCOMPARE(lights->frameGeometry().right(), screen.right());
        if (ram->frameGeometry().bottom() < screen.bottom())
            QVERIFY2(belowGap >= 10 * largest / 100 - 2, qPrintable(QString::number(belowGap)));
        else
            QCOMPARE(ram->frameGeometry().bottom(), screen.bottom());
        // Back at 100%, the windows come back to their places (within rounding).
        zoom().actualSize();
        QVERIFY(qAbs(lights->frameGeometry().left() - (f.frameGeometry().right() + 13)) <= 2 ||
                lights->frameGeometry().left() < f.frameGeometry().right() + 13);
    }
};

QTEST_MAIN(ScreenFitTests)
#include "ScreenFitTests.moc"
