/*
 * Shows the heater model as a picture of a room: a heater box, eight port terminals, a thermometer
 * and a thermostat. The constructor paints the whole picture into picture_ once; after that a
 * timer tick or a mouse press changes the model first, then DrawThermometer repaints just the
 * parts that move. HeaterOut is separate: it brings the ON/OFF label and the byte readout in line
 * with the model, without touching the picture. The temperature and the heater state live in the
 * model, so the window can be built at any point of a run.
 */
#include "devices/Heater.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace ferrule {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kWire(230, 230, 210);
constexpr int kTerminalY = 140;
constexpr int kTubeLeft = 165, kTubeRight = 175, kColumnX = 170;

// Bits run from left to right as written in a byte: bit 7 stands at x 62, bit 0 at 62 + 8 * 7 =
// 118.
int TerminalX(int bit) { return 62 + 8 * (7 - bit); }

void PaintHeaterBox(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(18, 84, 82, 31);
    // Cooling fins above the box, and its name.
    p.setPen(QPen(QColor(150, 150, 150), 2));
    for (int x = 24; x <= 94; x += 7) p.drawLine(x, 76, x, 83);
    p.setFont(SansFont(11, true));
    p.setPen(Qt::white);
    p.drawText(QRect(18, 60, 82, 14), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Heater"));
}

void PaintThermometerTube(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRect(kTubeLeft, 24, kTubeRight - kTubeLeft, 132), 5, 5);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPoint(kColumnX, 160), 8, 8);
    // Joins the foot of the mercury column, which ends at y 150, to the bulb, whose top edge is at
    // y 152.
    p.fillRect(kColumnX - 1, 150, 2, 6, QColor(255, 0, 0));
    // Scale marks every 10 degrees, labelled at 40, 20 and 0.
    p.setPen(QPen(Qt::white, 1));
    for (int deg = 0; deg <= 40; deg += 10) {
        // Three pixels a degree upwards from 0 at y 150, so 20 degrees is y 90 and 40 is y 30; the
        // labels below use these same heights.
        const int y = 150 - 3 * deg;
        p.drawLine(kTubeRight + 1, y, kTubeRight + (deg % 20 == 0 ? 5 : 3), y);
    }
    p.setFont(SansFont(9, true));
    const auto mark = [&](int y, const char* text) {
        p.drawText(QRect(kTubeRight + 6, y - 6, 24, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(text));
    };
    mark(30, "40C");
    mark(90, "20C");
    mark(150, "0C");
}

void PaintThermostat(QPainter& p) {
    // The marker on the tube at the 22 degree level, wired to the LSB terminal.
    const int y = 150 - 3 * 22 - 1;
    p.setPen(QPen(kWire, 1));
    // Here y is 83: the wire climbs from the terminal at x 118, then turns right to the marker,
    // whose tip ends one pixel short of the tube.
    p.drawLine(TerminalX(0), kTerminalY - 3, TerminalX(0), y);
    p.drawLine(TerminalX(0), y, kTubeLeft - 6, y);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({QPoint(kTubeLeft - 1, y), QPoint(kTubeLeft - 7, y - 4), QPoint(kTubeLeft - 7, y + 4)}));
    p.setFont(SansFont(9, true));
    p.setPen(Qt::white);
    p.drawText(QRect(100, y - 14, 60, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Thermostat"));
}

} // namespace

TformHeat::TformHeat(HeaterModel& model, QWidget* parent)
    : DeviceWindow(parent, QStringLiteral("Heater and Thermostat"), QSize(200, 200), kTeal, QSize(200, 200),
                   kHelpTopic),
      model_(model) {
    setObjectName(QStringLiteral("formHeat"));
    setToolTip(QStringLiteral("CLICK THERMOMETER TO SET TEMPERATURE"));

    labelIO = AddReadout(QStringLiteral("labelIO"), QPoint(59, 144), QStringLiteral("rgb(0,128,128)"));

    labelOnOff = new QLabel(this);
    labelOnOff->setObjectName(QStringLiteral("labelOnOff"));
    labelOnOff->setGeometry(25, 92, 67, 16);
    labelOnOff->setFont(SansFont(12, true));
    labelOnOff->setStyleSheet(QStringLiteral("background: transparent;"));

    QPainter p(&picture_);
    paint(p, model_);
    p.end();
    // Without on/off text the label stays blank and transparent over the heater box; with it, a
    // new window shows the model's present state at once.
    if (!model_.onOffText().empty()) HeaterOut();

    // The room's temperature moves every second for as long as the program runs.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TformHeat::Timer1Timer);
    Timer1->start();
}

void TformHeat::paint(QPainter& p, const HeaterModel& model) {
    paintRoom(p);
    if (model.thermometerDrawn()) paintThermometer(p, model);
}

// Fills the whole background, so it must come before the thermometer, which it would otherwise
// erase.
void TformHeat::paintRoom(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, 200, 200, kTeal);
    p.setFont(SansFont(12, true));
    p.setPen(Qt::white);
    p.drawText(QRect(6, 4, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Port 03"));

    // The heater's wire down to the MSB terminal.
    p.setPen(QPen(kWire, 1));
    p.drawLine(TerminalX(7), 115, TerminalX(7), kTerminalY - 3);
    PaintHeaterBox(p);
    PaintThermometerTube(p);
    PaintThermostat(p);

    // Drawn after the wires, so that the terminals cover their lower ends.
    for (int bit = 7; bit >= 0; --bit) {
        p.setPen(QPen(QColor(120, 90, 20), 1));
        p.setBrush(QColor(220, 175, 60));
        p.drawRect(TerminalX(bit) - 2, kTerminalY - 3, 4, 4);
    }
    p.setFont(SansFont(9, true));
    p.setPen(Qt::white);
    p.drawText(QRect(22, kTerminalY - 8, 34, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("MSB"));
    p.drawText(QRect(124, kTerminalY - 8, 34, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LSB"));
    p.restore();
}

void TformHeat::paintThermometer(QPainter& p, const HeaterModel& model) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // A 2-pixel line centred on x 170 covers the columns 169 and 170.
    p.fillRect(kColumnX - 1, 30, 2, 121, Qt::white);
    const int top = model.mercuryTopY();
    // Both ends count, hence the + 1: a top of 90 fills the 61 rows from 90 to 150.
    p.fillRect(kColumnX - 1, top, 2, 150 - top + 1, QColor(255, 0, 0));
    p.setFont(PictureDefaultFont());
    TextOut(p, 80, 172, QString::fromStdString(model.temperatureText()), Qt::black, Qt::white);
    p.restore();
}

void TformHeat::HeaterOut() {
    if (model_.heaterOn) {
        labelOnOff->setText(QStringLiteral("  ON"));
        labelOnOff->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: rgb(255,0,0);"));
    } else {
        labelOnOff->setText(QStringLiteral("  OFF"));
        labelOnOff->setStyleSheet(QStringLiteral("color: black; background: palette(button);"));
    }
    labelIO->setText(QString::fromStdString(model_.readout()));
}

void TformHeat::Timer1Timer() {
    model_.Timer1Timer();
    DrawThermometer();
}

void TformHeat::Image1MouseDown(int y) {
    model_.Image1MouseDown(y);
    DrawThermometer();
}

// Paints the column whether or not the model says it was drawn before, unlike paint. The inner
// block ends the painter, releasing picture_ before the repaint is requested.
void TformHeat::DrawThermometer() {
    {
        QPainter p(&picture_);
        paintThermometer(p, model_);
    }
    labelIO->setText(QString::fromStdString(model_.readout()));
    update();
}

void TformHeat::mousePressEvent(QMouseEvent* event) {
    // Only the height of the press matters, so a press beside the tube sets the temperature as
    // well.
    Image1MouseDown(static_cast<int>(event->position().y()));
    event->accept();
}

} // namespace ferrule
