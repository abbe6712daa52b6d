// The zoom of the whole workbench, driven as a user drives it: the View menu's items and their keys,
// Ctrl + mouse wheel over any window, the main window's layout and the device pictures at the factor,
// the other windows and the application's font, and the sizes the settings file keeps at 100%. Run
// offscreen, without a window manager (the offscreen frames are 2 pixels wide each side).

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QWheelEvent>

#include "WorkbenchFixture.h"
#include "devices/common/ZoomLayout.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/traffic_lights/TrafficLightsWindow.h"
#include "devices/vdu/VduWindow.h"
#include "workbench/AboutBox.h"
#include "workbench/Glyphs.h"
#include "workbench/HelpViewer.h"
#include "workbench/LabResultsWindow.h"
#include "workbench/Zoom.h"

using namespace ferrule;

namespace {

const QColor kRed(255, 0, 0);

// Turns the mouse wheel by some units over a widget, with or without Ctrl.
void Wheel(QWidget* w, int units, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, units), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// The columns from the first to the last that hold dark pixels (the text's ink) in a label's picture.
int InkWidth(QWidget* label) {
    const QImage img = label->grab().toImage();
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    return last - first + 1;
}

} // namespace

class ZoomTests : public BenchTests {
    Q_OBJECT

    Zoom& zoom() const { return b.form().zoom(); }

private slots:
    void cleanup() {
        BenchTests::cleanup();
        QFile::remove(IniName());
    }

    void mainWindowAtTwice() {
        b.start();
        MainWindow& f = b.form();
        const MainWindowUi& ui = f.ui();
        const int inkAt100 = InkWidth(ui.registerLines[AL]);
        const int gutterAt100 = ui.sourceEditor->gutter()->width();
        zoom().setPercent(200);
        QCOMPARE(f.frameGeometry().size(), QSize(1280, 960));
        QCOMPARE(f.frameGeometry().topLeft(), QPoint(0, 0));
        QCOMPARE(ui.panelTop->height(), 184);
        QCOMPARE(ui.registerLines[SR]->geometry(), QRect(292, 74, 154, 30));
        QCOMPARE(ui.registerLines[CL]->geometry(), QRect(8, 74, 266, 30));
        QCOMPARE(ui.statusLine->geometry(), QRect(2, 148, ui.panelTop->width() - 4, 32));
        QCOMPARE(ui.stepButton->geometry(), QRect(722, 98, 120, 46));
        QCOMPARE(ui.stepButton->font().pixelSize(), 24);
        QCOMPARE(ui.fileSaveButton->geometry(), QRect(624, 6, 46, 46));
        // The register lines' text at twice the pixel size: seven pixels a character become fourteen.
        for (QLabel* line : ui.registerLines) {
            QCOMPARE(line->font().pixelSize(), 24);
            QCOMPARE(QFontMetrics(line->font()).horizontalAdvance(line->text()), 2 * 7 * int(line->text().size()));
        }
        const int inkAt200 = InkWidth(ui.registerLines[AL]);
        QVERIFY2(qAbs(inkAt200 - 2 * inkAt100) <= 3, qPrintable(QStringLiteral("%1, %2").arg(inkAt100).arg(inkAt200)));
        // Editor, list file and tabs in "Courier New" 26 pixels; tab stops 8 characters of it.
        QCOMPARE(ui.sourceEditor->font().pixelSize(), 26);
        QCOMPARE(ui.listView->font().pixelSize(), 26);
        QCOMPARE(ui.notebook->tabBar()->font().pixelSize(), 26);
        QCOMPARE(ui.sourceEditor->tabStopDistance(),
                 8 * QFontMetricsF(ui.sourceEditor->font()).horizontalAdvance(QLatin1Char(' ')));
        QCOMPARE(ui.oneWindowCheckBox->geometry(), QRect(16, 152, 690, 34));
        QCOMPARE(ui.syntaxColouringCheckBox->geometry(), QRect(16, 296, 690, 34));
        // The gutter's marks and numbers in the editor's font: twice as wide but for its fixed margin.
        const int gutterAt200 = ui.sourceEditor->gutter()->width();
        QVERIFY2(gutterAt200 > 2 * gutterAt100 - 8 && gutterAt200 <= 2 * gutterAt100,
                 qPrintable(QStringLiteral("%1, %2").arg(gutterAt100).arg(gutterAt200)));
        // The picture buttons' pictures drawn at 32 pixels, not stretched from 16.
        QToolButton* lights = b.deviceButton(DeviceId::TrafficLights);
        QCOMPARE(lights->iconSize(), QSize(32, 32));
        const QPixmap shown = lights->icon().pixmap(QSize(32, 32), 1.0);
        QCOMPARE(shown.toImage(), ButtonPicture(&TrafficLightsWindow::paintButtonPicture, 1, 200).toImage());

        // Actual Size: the main window as it always was.
        zoom().actualSize();
        QCOMPARE(f.frameGeometry().size(), QSize(640, 480));
        QCOMPARE(ui.registerLines[SR]->geometry(), QRect(146, 37, 77, 15));
        QCOMPARE(ui.statusLine->width(), ui.panelTop->width() - 2);
        QCOMPARE(ui.sourceEditor->font().pixelSize(), 13);
        QCOMPARE(ui.sourceEditor->gutter()->width(), gutterAt100);
        QCOMPARE(lights->iconSize(), QSize(16, 16));
        QCOMPARE(InkWidth(ui.registerLines[AL]), inkAt100);
    }

    void trafficLightsLampAtTwiceItsCoordinates() {
        b.start();
        MainWindow& f = b.form();
        zoom().setPercent(200);
        b.type({"MOV AL,84", "OUT 01", "END"});
        Bench::click(f.ui().stepButton); // assembles, then MOV AL,84
        Bench::click(f.ui().stepButton); // OUT 01
        auto* lights = b.wb->windows.deviceAs<TrafficLightsWindow>(DeviceId::TrafficLights);
        QVERIFY(lights->isVisible());
        QCOMPARE(lights->size(), QSize(400, 398));
        // The left red lamp's box is (41,24)-(61,44) at 100%.
        QCOMPARE(lights->picture().pixelColor(2 * 51, 2 * 34), kRed);
        QImage twice(400, 400, QImage::Format_RGB32);
        twice.fill(Qt::magenta);
        {
            QPainter p(&twice);
            p.scale(2, 2);
            TrafficLightsWindow::paint(p, b.runner().devices().model<TrafficLightsModel>());
        }
        QCOMPARE(lights->picture(), twice);
        QCOMPARE(lights->grab().toImage().pixelColor(2 * 51, 2 * 34), kRed);
        QCOMPARE(lights->readout->text(), QStringLiteral("10000100"));

        // Grown past the screen's edge at 300%, the window is moved in: its right edge on the screen's.
        const QRect screen = lights->screen()->availableGeometry();
        lights->move(screen.right() - lights->frameGeometry().width() - 50, 100);
        zoom().setPercent(300);
        QCOMPARE(lights->size(), QSize(600, 597));
        QCOMPARE(lights->frameGeometry().right(), screen.right());
        QVERIFY(screen.contains(lights->frameGeometry()));
    }

    void menuItemsAndKeysAtTheLimits() {
        b.start();
        QCOMPARE(zoom().zoomInAction->text(), QStringLiteral("Zoom &In"));
        QCOMPARE(zoom().zoomInAction->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
        QCOMPARE(zoom().zoomOutAction->shortcut(), QKeySequence("Ctrl+-"));
        QCOMPARE(zoom().actualSizeAction->shortcut(), QKeySequence("Ctrl+0"));
        QVERIFY(zoom().zoomInAction->isEnabled());
        QVERIFY(!zoom().zoomOutAction->isEnabled());
        QVERIFY(zoom().actualSizeAction->isEnabled());
        // The keys, in the editor.
        QWidget* editor = b.source();
        QTest::keyClick(editor, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(zoom().percent(), 125);
        QTest::keyClick(editor, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(zoom().percent(), 150);
        QVERIFY(zoom().zoomOutAction->isEnabled());
        QTest::keyClick(editor, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom().percent(), 125);
        QTest::keyClick(editor, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(zoom().percent(), 100);
        QCOMPARE(b.form().editorText(), QString()); // none of them typed into the editor
        // Up to 300% in eight steps, no further.
        for (int i = 0; i < 8; ++i) zoom().zoomInAction->trigger();
        QCOMPARE(zoom().percent(), 300);
        QVERIFY(!zoom().zoomInAction->isEnabled());
        QVERIFY(zoom().zoomOutAction->isEnabled());
        zoom().zoomIn();
        QCOMPARE(zoom().percent(), 300);
        zoom().actualSizeAction->trigger();
        QCOMPARE(zoom().percent(), 100);
        zoom().zoomOut();
        QCOMPARE(zoom().percent(), 100);
        // Percents off the steps are no zoom.
        for (int percent : {90, 130, 325}) {
            zoom().setPercent(percent);
            QCOMPARE(zoom().percent(), 100);
        }
    }

    void ctrlWheelOverAnyWindowSteps() {
        b.start();
        const MainWindowUi& ui = b.ui();
        // Half a step does nothing yet; the second half makes one step.
        Wheel(ui.listView->viewport(), 60);
        QCOMPARE(zoom().percent(), 100);
        Wheel(ui.listView->viewport(), 60);
        QCOMPARE(zoom().percent(), 125);
        // The list view did not zoom its own text on top.
        QCOMPARE(ui.listView->font().pixelSize(), 16);
        // Three notches at once, over a device window; then back over the RAM window.
        b.deviceAction(DeviceId::TrafficLights)->trigger();
        Wheel(b.wb->windows.window(DeviceId::TrafficLights), 360);
        QCOMPARE(zoom().percent(), 200);
        Wheel(b.wb->windows.memory(), -240);
        QCOMPARE(zoom().percent(), 150);
        // Without Ctrl the wheel scrolls as always.
        Wheel(ui.sourceEditor->viewport(), 480, Qt::NoModifier);
        QCOMPARE(zoom().percent(), 150);
        // Over the help viewer, whose text follows the application's font and does not zoom itself.
        b.form().help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        b.form().showHelpContents();
        auto* browser = b.form().help().window()->findChild<QTextBrowser*>();
        QVERIFY(browser);
        Wheel(browser->viewport(), -120);
        QCOMPARE(zoom().percent(), 125);
        QCOMPARE(browser->font(), QApplication::font());
        // Beyond the limits the wheel does nothing more.
        Wheel(ui.sourceEditor->viewport(), -600);
        QCOMPARE(zoom().percent(), 100);
        Wheel(ui.sourceEditor->viewport(), 120);
        QCOMPARE(zoom().percent(), 125);
    }

    void otherWindowsAndTheApplicationFont() {
        b.start();
        const QFont font100 = QApplication::font();
        MainWindow& f = b.form();
        f.help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        f.showHelpContents();
        QWidget* help = f.help().window();
        const QSize helpAt100 = help->frameGeometry().size();
        const QSize resultsAt100 = f.labResults()->frameGeometry().size();
        const int rowAt100 = f.labResults()->table()->verticalHeader()->defaultSectionSize();
        zoom().setPercent(150);
        // Menus, hints, message boxes and dialogs: the application's font times the factor.
        if (font100.pointSizeF() > 0)
            QCOMPARE(QApplication::font().pointSizeF(), font100.pointSizeF() * 1.5);
        else
            QCOMPARE(QApplication::font().pixelSize(), ZoomedEdge(font100.pixelSize(), 150));
        QCOMPARE(f.ui().viewMenu->font(), QApplication::font());
        // The About box: every place, size and font, and its icon drawn at its size.
        AboutBox* about = f.aboutBox();
        QCOMPARE(about->size(), QSize(630, 321));
        QCOMPARE(about->icon->size(), QSize(119, 119));
        QCOMPARE(about->icon->pixmap().size(), QSize(119, 119));
        QCOMPARE(about->productName->font().pixelSize(), 45);
        QCOMPARE(about->okButton->geometry(), QRect(258, 267, 113, 38));
        // The help viewer and the lab results: their sizes (their text follows the application's font).
        QCOMPARE(help->frameGeometry().size(), Zoomed(helpAt100, 150));
        QCOMPARE(f.labResults()->frameGeometry().size(), Zoomed(resultsAt100, 150));
        QCOMPARE(f.labResults()->table()->verticalHeader()->defaultSectionSize(), ZoomedEdge(rowAt100, 150));
        // At 100% again, everything as it was.
        zoom().actualSize();
        QCOMPARE(QApplication::font(), font100);
        QCOMPARE(about->size(), AboutBox::kSize);
        QCOMPARE(about->icon->pixmap().size(), QSize(79, 79));
        QCOMPARE(help->frameGeometry().size(), helpAt100);
        QCOMPARE(f.labResults()->table()->verticalHeader()->defaultSectionSize(), rowAt100);
    }

    void sizesAreKeptAt100() {
        b.start();
        MainWindow& f = b.form();
        zoom().setPercent(200);
        // Resized at 200%: the main window, the VDU, the RAM window in its source view.
        f.resize(QSize(1500, 1000) - (f.frameGeometry().size() - f.size()));
        QWidget* vdu = b.wb->windows.window(DeviceId::Vdu);
        b.deviceAction(DeviceId::Vdu)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(vdu));
        QCOMPARE(vdu->frameGeometry().size(), QSize(400, 180));
        vdu->resize(QSize(600, 300) - (vdu->frameGeometry().size() - vdu->size()));
        MemoryWindow* ram = b.wb->windows.memory();
        ram->setMemoryView(MemoryView::Source);
        QCOMPARE(ram->currentBounds().width, 1280);
        f.saveSettings();
        const QByteArray text = ReadIni();
        for (const char* entry : {"[MainWindow]\nTop=0\nLeft=0\nWidth=750\nHeight=500\n",
                                  // The keyboard window's place scaled about the main window's corner at (0, 0).
                                  "[KeybWindow]\nTop=36\nLeft=408\nWidth=436\nHeight=66\n",
                                  "normalW=375\nnormalH=300\nsourceT=134\nsourceL=0\nsourceW=640\nsourceH=300\n",
                                  "Width=300\nHeight=150\n", "[Zoom]\nPercent=200\n"})
            QVERIFY2(text.contains(entry), text.constData());

        // The same file at 100%: those sizes as they are; at 200%: twice them again.
        b.stop();
        WriteIni(QByteArray(text).replace("Percent=200", "Percent=100"));
        b.start();
        QCOMPARE(b.form().frameGeometry().size(), QSize(750, 500));
        QCOMPARE(b.wb->windows.window(DeviceId::Vdu)->frameGeometry().size(), QSize(300, 150));
        QCOMPARE(b.wb->windows.memory()->sourceBounds.width, 640);
        b.stop();
        WriteIni(text);
        b.start();
        QCOMPARE(zoom().percent(), 200);
        QCOMPARE(b.form().frameGeometry().size(), QSize(1500, 1000));
        QCOMPARE(b.wb->windows.window(DeviceId::Vdu)->frameGeometry().size(), QSize(600, 300));
        QCOMPARE(b.wb->windows.memory()->sourceBounds.width, 1280);
    }
};

QTEST_MAIN(ZoomTests)
#include "ZoomTests.moc"
