// The RAM window's three views and the VDU: cells, colours, placements, and the cost of a repaint.

#include <QElapsedTimer>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "devices/memory/MemoryWindow.h"
#include "devices/vdu/VduWindow.h"
#include "machine/Machine.h"
#include "runner/Runner.h"

using namespace ferrule;

Q_DECLARE_METATYPE(MemoryView)

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// A machine whose 256 cells all hold a byte, as after an assembly.
void FillRam(Machine& m) {
    for (int a = 0; a < 256; ++a) m.writeRam(a, a < 0xC0 ? (a * 7) & 0xFF : 0x20);
}

// A cell as the assembler places a token: its byte, and its source text in the map.
void PlaceToken(Machine& m, SourceMap& map, int address, int value, const std::string& text) {
    m.setCell(address, CellImage{CellState::Assembled, static_cast<int16_t>(value)});
    map.set(address, {}, text);
}

QPoint CellOrigin(const MemoryWindow& w, int address) {
    return {w.cellWidth * (address % 16 + 1), w.cellHeight * (address / 16 + 1)};
}

int CountBright(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) > 128;
    return n;
}

// What a repaint without clearing draws over the picture as it was.
QImage RepaintedOver(QImage before, const Machine& m, const SourceMap& map, MemoryView view, const MemoryWindow& w) {
    QPainter p(&before);
    MemoryWindow::paint(p, m, view, w.cellWidth, w.cellHeight, 100, &map);
    return before;
}

} // namespace

class MemoryViewTests : public QObject {
    Q_OBJECT
private slots:
    void ipAndSpCells_data();
    void ipAndSpCells();
    void cellTextsByView();
    void emptyCellsAreSkipped();
    void repaintRedrawsOnlyWhatChanged();
    void repaintMatchesAFullRepaint_data();
    void repaintMatchesAFullRepaint();
    void viewsCaptionsAndPlacements();
    void timerSavesThePlacement();
    void vduCharactersAtTheirCells();
    void vduRowsThatOverlap();
    void vduSpacingFollowsTheWindowSize();
    void repaintCost();
    void runWithBothViewsVisible();
};

void MemoryViewTests::ipAndSpCells_data() {
    QTest::addColumn<MemoryView>("view");
    QTest::newRow("hex") << MemoryView::Hex;
    QTest::newRow("ascii") << MemoryView::Ascii;
    QTest::newRow("source") << MemoryView::Source;
}

void MemoryViewTests::ipAndSpCells() {
    QFETCH(MemoryView, view);
    Machine m;
    FillRam(m);
    m.loadRegister(IP, 0x05);
    m.loadRegister(SP, 0xBF);
    MemoryWindow w(m);
    w.setMemoryView(view);
    w.resize(375, 301);
    w.saveBoundsAndRepaint();
    QCOMPARE(w.cellWidth, int16_t(375 / 17));
    QCOMPARE(w.cellHeight, int16_t((301 - 28) / 17));
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x05)), kRed);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0xBF)), kBlue);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x06)), kWhite);
    // Headings: bold red at the top row and left column.
    const QImage& pic = w.picture();
    int redHeading = 0;
    for (int x = w.cellWidth; x < 2 * w.cellWidth; ++x)
        for (int y = 0; y < w.cellHeight; ++y)
            redHeading += pic.pixelColor(x, y).red() > 200 && pic.pixelColor(x, y).green() < 120;
    QVERIFY(redHeading > 5);
    // IP and SP on the same cell: the IP colours win.
    m.loadRegister(SP, 0x05);
    w.refresh();
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x05)), kRed);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0xBF)), kWhite);
    QCOMPARE(MemoryWindow::ColourAt(m, 0x05), CellColour::IP);
    m.loadRegister(IP, 0x1BF); // only the low 8 bits count
    QCOMPARE(MemoryWindow::ColourAt(m, 0xBF), CellColour::IP);
}

void MemoryViewTests::cellTextsByView() {
    Machine m;
    SourceMap map;
    m.writeRam(0x10, 0x41);
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x10, MemoryView::Hex), std::string("41"));
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x10, MemoryView::Ascii), std::string(" A "));
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x10, MemoryView::Source), std::string("41"));
    m.writeRam(0x11, -23); // the byte E9, held negative
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x11, MemoryView::Ascii), std::string(" \xE9 "));
    PlaceToken(m, map, 0x12, 0xA0, "MOV");
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x12, MemoryView::Source), std::string("MOV"));
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x12, MemoryView::Hex), std::string("A0"));
    // The displacement of a jump a failed assembly never resolved: "??" in the hexadecimal view.
    m.setCell(0x13, CellImage{CellState::Unresolved, 0});
    map.set(0x13, {}, "LOOP");
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x13, MemoryView::Hex), std::string("??"));
    QCOMPARE(MemoryWindow::CellText(m, &map, 0x13, MemoryView::Source), std::string("LOOP"));
    QCOMPARE(MemoryWindow::Caption(MemoryView::Hex), QStringLiteral("RAM Hexadecimal View"));
    QCOMPARE(MemoryWindow::Caption(MemoryView::Ascii), QStringLiteral("RAM ASCII View"));
    QCOMPARE(MemoryWindow::Caption(MemoryView::Source), QStringLiteral("RAM SourceCode View"));
}

void MemoryViewTests::emptyCellsAreSkipped() {
    Machine m; // every cell empty
    m.loadRegister(IP, 0x05);
    MemoryWindow w(m);
    w.refresh();
    const QPoint o = CellOrigin(w, 0x05);
    QCOMPARE(w.picture().pixelColor(o), kWhite); // not even the IP colour
    QCOMPARE(CountBright(w.picture(), QRect(o, QSize(w.cellWidth, w.cellHeight))), w.cellWidth * w.cellHeight);
}

void MemoryViewTests::repaintRedrawsOnlyWhatChanged() {
    Machine m;
    FillRam(m);
    m.loadRegister(IP, 0x00);
    MemoryWindow w(m);
    w.refresh();
    QCOMPARE(w.rowsRedrawn(), 16);
    w.refresh();
    QCOMPARE(w.rowsRedrawn(), 0);
    m.loadRegister(IP, 0x02); // same row
    w.refresh();
    QCOMPARE(w.rowsRedrawn(), 1);
    m.loadRegister(IP, 0x12); // next row: old and new IP rows
    w.refresh();
    QCOMPARE(w.rowsRedrawn(), 2);
    m.writeRam(0x80, 0x99);
    w.refresh();
    QCOMPARE(w.rowsRedrawn(), 1);
}

void MemoryViewTests::repaintMatchesAFullRepaint_data() {
    QTest::addColumn<MemoryView>("view");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("hex") << MemoryView::Hex << 375 << 301;
    QTest::newRow("ascii narrow") << MemoryView::Ascii << 200 << 301;
    QTest::newRow("source narrow") << MemoryView::Source << 300 << 301;
    QTest::newRow("source wide") << MemoryView::Source << 640 << 301;
    // Rows closer together than the font is high: each row covers the top of the one above it.
    QTest::newRow("hex low") << MemoryView::Hex << 375 << 150;
    QTest::newRow("source low and narrow") << MemoryView::Source << 250 << 120;
}

void MemoryViewTests::repaintMatchesAFullRepaint() {
    QFETCH(MemoryView, view);
    QFETCH(int, width);
    QFETCH(int, height);
    Machine m;
    SourceMap map;
    FillRam(m);
    // Source tokens wider than their cells spill into the next column.
    const char* words[] = {"MOV", "AL,", "INC", "START:", "JMP", "LOOPING", "DB", "\"Hello\""};
    for (int a = 0; a < 40; ++a) PlaceToken(m, map, a * 3, 0x3F, words[a % 8]);
    MemoryWindow w(m, &map);
    w.setMemoryView(view);
    w.resize(width, height);
    w.saveBoundsAndRepaint();
    const auto step = [&](auto change) {
        const QImage before = w.picture();
        change();
        w.refresh();
        const QImage want = RepaintedOver(before, m, map, view, w);
        if (w.picture() != want) {
            for (int y = 0; y < want.height(); ++y)
                for (int x = 0; x < want.width(); ++x)
                    if (want.pixel(x, y) != w.picture().pixel(x, y)) {
                        qWarning("first difference at %d,%d", x, y);
                        y = want.height();
                        break;
                    }
        }
        QCOMPARE(w.picture(), want);
    };
    step([&] { m.loadRegister(IP, 0x03); });
    step([&] {
        m.loadRegister(IP, 0x05);
        m.loadRegister(SP, 0xBE);
    });
    step([&] { m.writeRam(0x06, 0x41); });                                      // a long token becomes two digits
    step([&] { PlaceToken(m, map, 0x07, m.readRam(0x07), "VERYLONGLABEL:"); }); // and a short one becomes long
    step([&] { m.loadRegister(IP, 0x2A); });
    step([&] {
        m.writeRam(0x2B, 0x7A);
        m.writeRam(0xBD, 0x01);
        m.loadRegister(SP, 0xBD);
    });
}

void MemoryViewTests::viewsCaptionsAndPlacements() {
    Machine m;
    MemoryWindow w(m);
    QCOMPARE(w.view(), MemoryView::Hex);
    QVERIFY(w.hexButton->isChecked());
    QCOMPARE(w.hexButton->text(), QStringLiteral("&X Hexadecimal"));
    QCOMPARE(w.asciiButton->text(), QStringLiteral("&Y ASCII"));
    QCOMPARE(w.sourceButton->text(), QStringLiteral("&Z Source"));
    QCOMPARE(w.asciiButton->geometry(), QRect(149, 7, 87, 17));
    // As the settings place it: the hexadecimal placement applied, the source one only kept.
    w.applyBounds({134, 265, 375, 300});
    w.normalBounds = w.currentBounds();
    w.sourceBounds = {134, 0, 640, 300};
    w.show();
    QCOMPARE(w.normalBounds, (WindowBounds{134, 265, 375, 300})); // the resize at showing saves it again
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 265, 375, 300}));
    // The placement is the frame's: once shown, the client area leaves room for the frame.
    QCOMPARE(w.frameGeometry().size(), QSize(375, 300));
    const QSize extra = w.frameGeometry().size() - w.size();
    // Alt+Z of the main window: the source view with its own place and caption.
    w.setMemoryView(MemoryView::Source);
    QVERIFY(w.sourceButton->isChecked());
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM SourceCode View"));
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 0, 640, 300}));
    // Moved and resized in the source view: saved there, not in the hexadecimal placement.
    w.move(50, 60);
    w.resize(QSize(500, 250) - extra);
    QCOMPARE(w.sourceBounds, (WindowBounds{60, 50, 500, 250}));
    QCOMPARE(w.cellWidth, int16_t((500 - extra.width()) / 17));
    QCOMPARE(w.cellHeight, int16_t((250 - extra.height() - 28) / 17));
    // A click on the ASCII button: back to the hexadecimal placement.
    QTest::mouseClick(w.asciiButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    QCOMPARE(w.view(), MemoryView::Ascii);
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM ASCII View"));
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 265, 375, 300}));
    w.setMemoryView(MemoryView::Source);
    QCOMPARE(w.currentBounds(), (WindowBounds{60, 50, 500, 250}));
    // With the window hidden the Alt keys only prepare the view.
    w.hide();
    w.setMemoryView(MemoryView::Hex);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM Hexadecimal View"));
}

void MemoryViewTests::timerSavesThePlacement() {
    Machine m;
    MemoryWindow w(m);
    QCOMPARE(w.timer->interval(), 5000);
    QVERIFY(w.timer->isActive());
    w.show();
    w.move(w.pos() + QPoint(20, 30)); // a move raises no resize: the tick picks it up
    const QPoint moved = w.pos();     // the frame's place
    w.timer->setInterval(10);
    QTRY_COMPARE(w.normalBounds.left, int16_t(moved.x()));
    QCOMPARE(w.normalBounds.top, int16_t(moved.y()));
}

void MemoryViewTests::vduCharactersAtTheirCells() {
    Machine m;
    FillRam(m);
    m.writeRam(0xC0, 0x41);
    m.writeRam(0xD0, 0x42); // row 1, column 0
    m.writeRam(0xFF, 0xE9); // bottom right, a Latin-1 letter
    m.writeRam(0xBF, 0x43); // below the screen: not shown
    VduWindow w(m);
    QCOMPARE(w.windowTitle(), QStringLiteral("VDU C0..FF"));
    w.show();
    w.refresh();
    QCOMPARE(w.frameGeometry().size(), QSize(200, 90)); // 200 by 90 is the outer size
    QCOMPARE(w.cellWidth, int16_t(w.width() / 16));
    QCOMPARE(w.cellHeight, int16_t(w.height() / 4));
    const QImage& pic = w.picture();
    const QSize cell(w.cellWidth, w.cellHeight);
    QVERIFY(CountBright(pic, QRect(QPoint(0, 0), cell)) > 5);            // A
    QCOMPARE(CountBright(pic, QRect(QPoint(w.cellWidth, 0), cell)), 0);  // blank
    QVERIFY(CountBright(pic, QRect(QPoint(0, w.cellHeight), cell)) > 5); // B
    QVERIFY(CountBright(pic, QRect(QPoint(15 * w.cellWidth, 3 * w.cellHeight), cell)) > 5);
    // The glyph drawn for E9 is the font's e acute.
    QImage glyph(pic.size(), QImage::Format_RGB32);
    glyph.fill(Qt::black);
    {
        QPainter p(&glyph);
        p.setFont(VduWindow::VduFont());
        p.setPen(Qt::white);
        p.drawText(15 * w.cellWidth, 3 * w.cellHeight + QFontMetrics(p.font()).ascent(), QString(QChar(0xE9)));
    }
    const QRect last(QPoint(15 * w.cellWidth, 3 * w.cellHeight), cell);
    QCOMPARE(pic.copy(last), glyph.copy(last));
    // The picture is what paint() draws from the RAM.
    QImage ref(pic.size(), QImage::Format_RGB32);
    ref.fill(Qt::black);
    {
        QPainter p(&ref);
        VduWindow::paint(p, m, w.cellWidth, w.cellHeight);
    }
    QCOMPARE(pic, ref);
    // After a write only the changed row is drawn again, and the screen shows the current RAM.
    m.writeRam(0xC1, 0x5A);
    w.refresh();
    QVERIFY(CountBright(pic, QRect(QPoint(w.cellWidth, 0), cell)) > 5);
    // Codes the font gives no width still cover the character drawn before them.
    for (int code : {0x0D, 0x0A, 0xAD}) {
        m.writeRam(0xC0, 0x41);
        w.refresh();
        m.writeRam(0xC0, code);
        w.refresh();
        ref.fill(Qt::black);
        {
            QPainter p(&ref);
            VduWindow::paint(p, m, w.cellWidth, w.cellHeight);
        }
        QCOMPARE(pic, ref);
    }
}

void MemoryViewTests::vduRowsThatOverlap() {
    // A low window puts the rows closer than a character is high: every repaint must leave what
    // drawing all 64 characters, column by column, over the screen leaves.
    Machine m;
    FillRam(m);
    VduWindow w(m);
    w.resize(120, 40);
    w.show();
    w.refresh();
    QVERIFY(QFontMetrics(VduWindow::VduFont()).height() > w.cellHeight);
    for (const auto& [address, code] : {std::pair{0xC0, 0x5F}, {0xD0, 0x41}, {0xC1, 0x57}, {0xE5, 0x7C}}) {
        QImage want = w.picture();
        m.writeRam(address, code);
        {
            QPainter p(&want);
            VduWindow::paint(p, m, w.cellWidth, w.cellHeight);
        }
        w.refresh();
        QCOMPARE(w.picture(), want);
    }
}

void MemoryViewTests::vduSpacingFollowsTheWindowSize() {
    Machine m;
    FillRam(m);
    m.writeRam(0xC1, 0x41);
    VduWindow w(m);
    w.show();
    w.resize(400, 120);
    w.refresh();
    QCOMPARE(w.cellWidth, int16_t(25));
    QCOMPARE(w.cellHeight, int16_t(30));
    QVERIFY(CountBright(w.picture(), QRect(25, 0, 25, 30)) > 5);
    QCOMPARE(CountBright(w.picture(), QRect(0, 0, 25, 30)), 0);
}

void MemoryViewTests::repaintCost() {
    // After every instruction of a run the RAM view repaints: it must stay far below the 2 ms of
    // the fastest CPU clock. Measured: a full repaint, and the repaint after a typical instruction
    // (IP moves on, one cell written).
    Machine m;
    FillRam(m);
    MemoryWindow w(m);
    w.show();
    constexpr int kRounds = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) {
        w.clear();
        w.refresh();
    }
    const double fullUs = double(t.nsecsElapsed()) / kRounds / 1000.0;
    t.restart();
    for (int i = 0; i < kRounds; ++i) {
        m.loadRegister(IP, static_cast<int16_t>((2 * i) & 0x7F));
        m.writeRam(0x80 + (i & 0x3F), i & 0xFF);
        w.refresh();
    }
    const double stepUs = double(t.nsecsElapsed()) / kRounds / 1000.0;
    qInfo("RAM view: full repaint %.1f us, repaint after an instruction %.1f us", fullUs, stepUs);
    QVERIFY(stepUs < fullUs);
    QVERIFY2(stepUs < 1000.0, "a repaint after an instruction must fit well inside the 2 ms clock");

    VduWindow vdu(m);
    vdu.show();
    t.restart();
    for (int i = 0; i < kRounds; ++i) {
        m.writeRam(0xC0 + (i & 0x3F), 0x41 + (i % 26));
        vdu.refresh();
    }
    qInfo("VDU: repaint after a write %.1f us", double(t.nsecsElapsed()) / kRounds / 1000.0);
}

void MemoryViewTests::runWithBothViewsVisible() {
    // A program that writes the screen and moves IP and SP all the time, run with the RAM window
    // and the VDU visible: each instruction, then both repaints and the window system's painting.
    const std::string source = "START:\r\n MOV BL,C0\r\nNEXT:\r\n PUSH BL\r\n POP AL\r\n MOV [BL],AL\r\n INC BL\r\n"
                               " JNZ NEXT\r\n JMP START\r\n END\r\n";
    Runner runner;
    QVERIFY(runner.assemble(source, source.size()));
    const Machine& m = runner.machine();
    MemoryWindow ram(m);
    VduWindow vdu(m);
    ram.show();
    vdu.show();
    QCoreApplication::processEvents();
    constexpr int kInstructions = 5000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kInstructions; ++i) {
        runner.step();
        vdu.refresh();
        ram.refresh();
        QCoreApplication::processEvents(); // the repaints reach the screen as between two clock ticks
    }
    const double us = double(t.nsecsElapsed()) / kInstructions / 1000.0;
    qInfo("run with RAM and VDU visible: %.1f us per instruction (the fastest clock allows 2000 us)", us);
    QVERIFY(m.noError());
    QCOMPARE(m.readRam(0xC5) & 0xFF, 0xC5); // the program did write the screen
    QVERIFY(us < 2000.0);
}

QTEST_MAIN(MemoryViewTests)
#include "MemoryViewTests.moc"
