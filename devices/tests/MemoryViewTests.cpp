// The RAM window's three views and the VDU: cells, colours, placements, and the cost of a repaint.

#include <QElapsedTimer>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "devices/Vdu_form.h"
#include "devices/ramHex.h"
#include "machine/Taaa.h"

using namespace ferrule;

Q_DECLARE_METATYPE(RamView)

namespace {

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// A machine whose 256 cells all exist, as after an assembly.
void FillRam(Taaa& m) {
    for (int a = 0; a < 256; ++a) m.WriteRam(a, a < 0xC0 ? (a * 7) & 0xFF : 0x20);
}

QPoint CellOrigin(const TFormRamHex& w, int address) {
    return {w.cellWidth * (address % 16 + 1), w.cellHeight * (address / 16 + 1)};
}

int CountBright(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) > 128;
    return n;
}

// What a repaint without clearing draws over the picture as it was.
QImage RepaintedOver(QImage before, const Taaa& m, RamView view, const TFormRamHex& w) {
    QPainter p(&before);
    TFormRamHex::paint(p, m, view, w.cellWidth, w.cellHeight);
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
    QTest::addColumn<RamView>("view");
    QTest::newRow("hex") << RamView::Hex;
    QTest::newRow("ascii") << RamView::Ascii;
    QTest::newRow("source") << RamView::Source;
}

void MemoryViewTests::ipAndSpCells() {
    QFETCH(RamView, view);
    Taaa m;
    FillRam(m);
    m.reg[IP] = 0x05;
    m.reg[SP] = 0xBF;
    TFormRamHex w(m);
    w.setRamView(view);
    w.resize(375, 301);
    w.FormResize();
    QCOMPARE(w.cellWidth, int16_t(375 / 17));
    QCOMPARE(w.cellHeight, int16_t((301 - 28) / 17));
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x05)), kRed);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0xBF)), kBlue);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x06)), kWhite);
    // Headings: bold red at the top row and left column.
    const QImage& pic = w.picture();
    int redHeading = 0;
    for (int x = w.cellWidth; x < 2 * w.cellWidth; ++x)
        for (int y = 0; y < w.cellHeight; ++y) redHeading += pic.pixelColor(x, y).red() > 200 && pic.pixelColor(x, y).green() < 120;
    QVERIFY(redHeading > 5);
    // IP and SP on the same cell: the IP colours win.
    m.reg[SP] = 0x05;
    w.PaintRamView();
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0x05)), kRed);
    QCOMPARE(w.picture().pixelColor(CellOrigin(w, 0xBF)), kWhite);
    QCOMPARE(TFormRamHex::ColourAt(m, 0x05), CellColour::IP);
    m.reg[IP] = static_cast<int16_t>(0x1BF); // only the low 8 bits count
    QCOMPARE(TFormRamHex::ColourAt(m, 0xBF), CellColour::IP);
}

void MemoryViewTests::cellTextsByView() {
    Taaa m;
    m.WriteRam(0x10, 0x41);
    const tokNode& c = *m.ram[0x10];
    QCOMPARE(TFormRamHex::CellText(c, RamView::Hex), std::string("41"));
    QCOMPARE(TFormRamHex::CellText(c, RamView::Ascii), std::string(" A "));
    QCOMPARE(TFormRamHex::CellText(c, RamView::Source), std::string("41"));
    m.WriteRam(0x11, -23); // the byte E9, held negative
    QCOMPARE(TFormRamHex::CellText(*m.ram[0x11], RamView::Ascii), std::string(" \xE9 "));
    tokNode* token = m.NewTokNode();
    token->text = "MOV";
    m.ram[0x12] = token;
    QCOMPARE(TFormRamHex::CellText(*token, RamView::Source), std::string("MOV"));
    QCOMPARE(TFormRamHex::Caption(RamView::Hex), QStringLiteral("RAM Hexadecimal View"));
    QCOMPARE(TFormRamHex::Caption(RamView::Ascii), QStringLiteral("RAM ASCII View"));
    QCOMPARE(TFormRamHex::Caption(RamView::Source), QStringLiteral("RAM SourceCode View"));
}

void MemoryViewTests::emptyCellsAreSkipped() {
    Taaa m; // no cell records at all
    m.reg[IP] = 0x05;
    TFormRamHex w(m);
    w.PaintRamView();
    const QPoint o = CellOrigin(w, 0x05);
    QCOMPARE(w.picture().pixelColor(o), kWhite); // not even the IP colour
    QCOMPARE(CountBright(w.picture(), QRect(o, QSize(w.cellWidth, w.cellHeight))), w.cellWidth * w.cellHeight);
}

void MemoryViewTests::repaintRedrawsOnlyWhatChanged() {
    Taaa m;
    FillRam(m);
    m.reg[IP] = 0x00;
    TFormRamHex w(m);
    w.PaintRamView();
    QCOMPARE(w.rowsRedrawn(), 16);
    w.PaintRamView();
    QCOMPARE(w.rowsRedrawn(), 0);
    m.reg[IP] = 0x02; // same row
    w.PaintRamView();
    QCOMPARE(w.rowsRedrawn(), 1);
    m.reg[IP] = 0x12; // next row: old and new IP rows
    w.PaintRamView();
    QCOMPARE(w.rowsRedrawn(), 2);
    m.WriteRam(0x80, 0x99);
    w.PaintRamView();
    QCOMPARE(w.rowsRedrawn(), 1);
}

void MemoryViewTests::repaintMatchesAFullRepaint_data() {
    QTest::addColumn<RamView>("view");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("hex") << RamView::Hex << 375 << 301;
    QTest::newRow("ascii narrow") << RamView::Ascii << 200 << 301;
    QTest::newRow("source narrow") << RamView::Source << 300 << 301;
    QTest::newRow("source wide") << RamView::Source << 640 << 301;
    // Rows closer together than the font is high: each row covers the top of the one above it.
    QTest::newRow("hex low") << RamView::Hex << 375 << 150;
    QTest::newRow("source low and narrow") << RamView::Source << 250 << 120;
}

void MemoryViewTests::repaintMatchesAFullRepaint() {
    QFETCH(RamView, view);
    QFETCH(int, width);
    QFETCH(int, height);
    Taaa m;
    FillRam(m);
    // Source tokens wider than their cells spill into the next column.
    const char* words[] = {"MOV", "AL,", "INC", "START:", "JMP", "LOOPING", "DB", "\"Hello\""};
    for (int a = 0; a < 40; ++a) {
        tokNode* t = m.NewTokNode();
        t->text = words[a % 8];
        t->hex = "3F";
        m.ram[static_cast<size_t>(a * 3)] = t;
    }
    TFormRamHex w(m);
    w.setRamView(view);
    w.resize(width, height);
    w.FormResize();
    const auto step = [&](auto change) {
        const QImage before = w.picture();
        change();
        w.PaintRamView();
        const QImage want = RepaintedOver(before, m, view, w);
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
    step([&] { m.reg[IP] = 0x03; });
    step([&] { m.reg[IP] = 0x05; m.reg[SP] = 0xBE; });
    step([&] { m.WriteRam(0x06, 0x41); });           // a long token becomes two digits
    step([&] { m.ram[0x07]->text = "VERYLONGLABEL:"; }); // and a short one becomes long
    step([&] { m.reg[IP] = 0x2A; });
    step([&] { m.WriteRam(0x2B, 0x7A); m.WriteRam(0xBD, 0x01); m.reg[SP] = 0xBD; });
}

void MemoryViewTests::viewsCaptionsAndPlacements() {
    Taaa m;
    TFormRamHex w(m);
    QCOMPARE(w.view(), RamView::Hex);
    QVERIFY(w.RadioButtonHex->isChecked());
    QCOMPARE(w.RadioButtonHex->text(), QStringLiteral("&X Hexadecimal"));
    QCOMPARE(w.RadioButtonASCII->text(), QStringLiteral("&Y ASCII"));
    QCOMPARE(w.RadioButtonSource->text(), QStringLiteral("&Z Source"));
    QCOMPARE(w.RadioButtonASCII->geometry(), QRect(149, 7, 87, 17));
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
    w.setRamView(RamView::Source);
    QVERIFY(w.RadioButtonSource->isChecked());
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM SourceCode View"));
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 0, 640, 300}));
    // Moved and resized in the source view: saved there, not in the hexadecimal placement.
    w.move(50, 60);
    w.resize(QSize(500, 250) - extra);
    QCOMPARE(w.sourceBounds, (WindowBounds{60, 50, 500, 250}));
    QCOMPARE(w.cellWidth, int16_t((500 - extra.width()) / 17));
    QCOMPARE(w.cellHeight, int16_t((250 - extra.height() - 28) / 17));
    // A click on the ASCII button: back to the hexadecimal placement.
    QTest::mouseClick(w.RadioButtonASCII, Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    QCOMPARE(w.view(), RamView::Ascii);
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM ASCII View"));
    QCOMPARE(w.currentBounds(), (WindowBounds{134, 265, 375, 300}));
    w.setRamView(RamView::Source);
    QCOMPARE(w.currentBounds(), (WindowBounds{60, 50, 500, 250}));
    // With the window hidden the Alt keys only prepare the view.
    w.hide();
    w.setRamView(RamView::Hex);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("RAM Hexadecimal View"));
}

void MemoryViewTests::timerSavesThePlacement() {
    Taaa m;
    TFormRamHex w(m);
    QCOMPARE(w.Timer1->interval(), 5000);
    QVERIFY(w.Timer1->isActive());
    w.show();
    w.move(w.pos() + QPoint(20, 30)); // a move raises no resize: the tick picks it up
    const QPoint moved = w.pos(); // the frame's place
    w.Timer1->setInterval(10);
    QTRY_COMPARE(w.normalBounds.left, int16_t(moved.x()));
    QCOMPARE(w.normalBounds.top, int16_t(moved.y()));
}

void MemoryViewTests::vduCharactersAtTheirCells() {
    Taaa m;
    FillRam(m);
    m.WriteRam(0xC0, 0x41);
    m.WriteRam(0xD0, 0x42); // row 1, column 0
    m.WriteRam(0xFF, 0xE9); // bottom right, a Latin-1 letter
    m.WriteRam(0xBF, 0x43); // below the screen: not shown
    TformVdu w(m);
    QCOMPARE(w.windowTitle(), QStringLiteral("VDU C0..FF"));
    w.show();
    w.PaintVdu();
    QCOMPARE(w.frameGeometry().size(), QSize(200, 90)); // 200 by 90 is the outer size
    QCOMPARE(w.cellWidth, int16_t(w.width() / 16));
    QCOMPARE(w.cellHeight, int16_t(w.height() / 4));
    const QImage& pic = w.picture();
    const QSize cell(w.cellWidth, w.cellHeight);
    QVERIFY(CountBright(pic, QRect(QPoint(0, 0), cell)) > 5);                          // A
    QCOMPARE(CountBright(pic, QRect(QPoint(w.cellWidth, 0), cell)), 0);                // blank
    QVERIFY(CountBright(pic, QRect(QPoint(0, w.cellHeight), cell)) > 5);               // B
    QVERIFY(CountBright(pic, QRect(QPoint(15 * w.cellWidth, 3 * w.cellHeight), cell)) > 5);
    // The glyph drawn for E9 is the font's e acute.
    QImage glyph(pic.size(), QImage::Format_RGB32);
    glyph.fill(Qt::black);
    {
        QPainter p(&glyph);
        p.setFont(TformVdu::VduFont());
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
        TformVdu::paint(p, m, w.cellWidth, w.cellHeight);
    }
    QCOMPARE(pic, ref);
    // After a write only the changed row is drawn again, and the screen shows the current RAM.
    m.WriteRam(0xC1, 0x5A);
    w.PaintVdu();
    QVERIFY(CountBright(pic, QRect(QPoint(w.cellWidth, 0), cell)) > 5);
    // Codes the font gives no width still cover the character drawn before them.
    for (int code : {0x0D, 0x0A, 0xAD}) {
        m.WriteRam(0xC0, 0x41);
        w.PaintVdu();
        m.WriteRam(0xC0, code);
        w.PaintVdu();
        ref.fill(Qt::black);
        {
            QPainter p(&ref);
            TformVdu::paint(p, m, w.cellWidth, w.cellHeight);
        }
        QCOMPARE(pic, ref);
    }
}

void MemoryViewTests::vduRowsThatOverlap() {
    // A low window puts the rows closer than a character is high: every repaint must leave what
    // drawing all 64 characters, column by column, over the screen leaves.
    Taaa m;
    FillRam(m);
    TformVdu w(m);
    w.resize(120, 40);
    w.show();
    w.PaintVdu();
    QVERIFY(QFontMetrics(TformVdu::VduFont()).height() > w.cellHeight);
    for (const auto& [address, code] : {std::pair{0xC0, 0x5F}, {0xD0, 0x41}, {0xC1, 0x57}, {0xE5, 0x7C}}) {
        QImage want = w.picture();
        m.WriteRam(address, code);
        {
            QPainter p(&want);
            TformVdu::paint(p, m, w.cellWidth, w.cellHeight);
        }
        w.PaintVdu();
        QCOMPARE(w.picture(), want);
    }
}

void MemoryViewTests::vduSpacingFollowsTheWindowSize() {
    Taaa m;
    FillRam(m);
    m.WriteRam(0xC1, 0x41);
    TformVdu w(m);
    w.show();
    w.resize(400, 120);
    w.PaintVdu();
    QCOMPARE(w.cellWidth, int16_t(25));
    QCOMPARE(w.cellHeight, int16_t(30));
    QVERIFY(CountBright(w.picture(), QRect(25, 0, 25, 30)) > 5);
    QCOMPARE(CountBright(w.picture(), QRect(0, 0, 25, 30)), 0);
}

void MemoryViewTests::repaintCost() {
    // After every instruction of a run the RAM view repaints: it must stay far below the 2 ms of
    // the fastest CPU clock. Measured: a full repaint, and the repaint after a typical instruction
    // (IP moves on, one cell written).
    Taaa m;
    FillRam(m);
    TFormRamHex w(m);
    w.show();
    constexpr int kRounds = 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kRounds; ++i) {
        w.ClearRamView();
        w.PaintRamView();
    }
    const double fullUs = double(t.nsecsElapsed()) / kRounds / 1000.0;
    t.restart();
    for (int i = 0; i < kRounds; ++i) {
        m.reg[IP] = static_cast<int16_t>((2 * i) & 0x7F);
        m.WriteRam(0x80 + (i & 0x3F), i & 0xFF);
        w.PaintRamView();
    }
    const double stepUs = double(t.nsecsElapsed()) / kRounds / 1000.0;
    qInfo("RAM view: full repaint %.1f us, repaint after an instruction %.1f us", fullUs, stepUs);
    QVERIFY(stepUs < fullUs);
    QVERIFY2(stepUs < 1000.0, "a repaint after an instruction must fit well inside the 2 ms clock");

    TformVdu vdu(m);
    vdu.show();
    t.restart();
    for (int i = 0; i < kRounds; ++i) {
        m.WriteRam(0xC0 + (i & 0x3F), 0x41 + (i % 26));
        vdu.PaintVdu();
    }
    qInfo("VDU: repaint after a write %.1f us", double(t.nsecsElapsed()) / kRounds / 1000.0);
}

void MemoryViewTests::runWithBothViewsVisible() {
    // A program that writes the screen and moves IP and SP all the time, run with the RAM window
    // and the VDU visible: each instruction, then both repaints and the window system's painting.
    const std::string source =
        "START:\r\n MOV BL,C0\r\nNEXT:\r\n PUSH BL\r\n POP AL\r\n MOV [BL],AL\r\n INC BL\r\n"
        " JNZ NEXT\r\n JMP START\r\n END\r\n";
    Taaa m;
    QVERIFY(m.AssembleSource(source, source.size()));
    TFormRamHex ram(m);
    TformVdu vdu(m);
    ram.show();
    vdu.show();
    QCoreApplication::processEvents();
    constexpr int kInstructions = 5000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kInstructions; ++i) {
        m.ExecuteInstruction();
        vdu.PaintVdu();
        ram.PaintRamView();
        QCoreApplication::processEvents(); // the repaints reach the screen as between two clock ticks
    }
    const double us = double(t.nsecsElapsed()) / kInstructions / 1000.0;
    qInfo("run with RAM and VDU visible: %.1f us per instruction (the fastest clock allows 2000 us)", us);
    QVERIFY(m.noError);
    QCOMPARE(m.ram[0xC5]->value & 0xFF, 0xC5); // the program did write the screen
    QVERIFY(us < 2000.0);
}

QTEST_MAIN(MemoryViewTests)
#include "MemoryViewTests.moc"
