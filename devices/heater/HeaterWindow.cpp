#include "devices/heater/HeaterWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "devices/common/AccessibleWindow.h"

#include "devices/common/TerminalStrip.h"

namespace ferrule {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kWire(230, 230, 210);
constexpr int kTerminalY = 140;
constexpr int kTubeLeft = 165, kTubeRight = 175, kColumnX = 170;

// Eight terminals above the readout; their boxes stand a pixel higher than the other windows' do.
const TerminalStrip kTerminals{62, kTerminalY - 3, QRect(22, kTerminalY - 8, 34, 12),
                               QRect(124, kTerminalY - 8, 34, 12), QColor(255, 255, 255)};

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
    p.fillRect(kColumnX - 1, 150, 2, 6, QColor(255, 0, 0));
    // Scale marks every 10 degrees, labelled at 40, 20 and 0.
    p.setPen(QPen(Qt::white, 1));
    for (int deg = 0; deg <= 40; deg += 10) {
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
    const int lsb = kTerminals.terminalX(0);
    p.setPen(QPen(kWire, 1));
    p.drawLine(lsb, kTerminalY - 3, lsb, y);
    p.drawLine(lsb, y, kTubeLeft - 6, y);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({QPoint(kTubeLeft - 1, y), QPoint(kTubeLeft - 7, y - 4), QPoint(kTubeLeft - 7, y + 4)}));
    p.setFont(SansFont(9, true));
    p.setPen(Qt::white);
    p.drawText(QRect(100, y - 14, 60, 12), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Thermostat"));
}

} // namespace

HeaterWindow::HeaterWindow(HeaterModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(200, 200), kTeal, QSize(200, 200)) {
    setObjectName(QStringLiteral("formHeat"));
    setToolTip(QStringLiteral("CLICK THERMOMETER TO SET TEMPERATURE"));
    setFocusPolicy(Qt::StrongFocus); // Up and Down set the temperature as a press does

    readout = addReadout(QStringLiteral("labelIO"), QPoint(59, 144), QStringLiteral("rgb(0,128,128)"));

    heaterLamp = new QLabel(this);
    heaterLamp->setObjectName(QStringLiteral("labelOnOff"));
    place(heaterLamp, QRect(25, 92, 67, 16), SansFont(12, true));
    heaterLamp->setStyleSheet(QStringLiteral("background: transparent;"));

    renderPicture();
    if (!model_.onOffText().empty()) modelChanged();

    // The room's temperature moves every second for as long as the program runs.
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &HeaterWindow::tick);
    timer->start();
}

void HeaterWindow::paint(QPainter& p, const HeaterModel& model) {
    paintRoom(p);
    if (model.thermometerDrawn()) paintThermometer(p, model);
}

void HeaterWindow::paintRoom(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, 200, 200, kTeal);
    p.setFont(SansFont(12, true));
    p.setPen(Qt::white);
    p.drawText(QRect(6, 4, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Port 03"));

    // The heater's wire down to the MSB terminal.
    const int msb = kTerminals.terminalX(7);
    p.setPen(QPen(kWire, 1));
    p.drawLine(msb, 115, msb, kTerminalY - 3);
    PaintHeaterBox(p);
    PaintThermometerTube(p);
    PaintThermostat(p);
    PaintTerminalStrip(p, kTerminals);
    p.restore();
}

void HeaterWindow::paintThermometer(QPainter& p, const HeaterModel& model) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // A 2-pixel line centred on x 170 covers the columns 169 and 170.
    p.fillRect(kColumnX - 1, 30, 2, 121, Qt::white);
    const int top = model.mercuryTopY();
    p.fillRect(kColumnX - 1, top, 2, 150 - top + 1, QColor(255, 0, 0));
    p.setFont(PictureDefaultFont());
    TextOut(p, 80, 172, QString::fromStdString(model.temperatureText()), Qt::black, Qt::white);
    p.restore();
}

void HeaterWindow::paintButtonPicture(QPainter& p) {
    // Three red waves of heat rising from the floor.
    p.setPen(QPen(QColor(255, 0, 0), 2));
    for (int x : {3, 7, 11}) {
        QPainterPath wave;
        wave.moveTo(x, 14);
        wave.cubicTo(x - 2, 10, x + 2, 7, x, 2);
        p.drawPath(wave);
    }
    p.setPen(Qt::black);
    p.drawLine(0, 15, 15, 15);
}

void HeaterWindow::modelChanged() {
    // Every OUT 03 of a run comes here: the lamp's style sheet is set again only when it switches.
    const QString lamp = model_.heaterOn ? QStringLiteral("  ON") : QStringLiteral("  OFF");
    if (heaterLamp->text() != lamp) {
        heaterLamp->setText(lamp);
        showLamp();
    }
    readout->setText(QString::fromStdString(model_.readout()));
}

void HeaterWindow::tick() {
    model_.tick();
    drawThermometer();
}

void HeaterWindow::clickAt(int y) {
    model_.setFromClick(y);
    drawThermometer();
}

void HeaterWindow::drawThermometer() {
    drawOnPicture([this](QPainter& p) { paintThermometer(p, model_); });
    readout->setText(QString::fromStdString(model_.readout()));
    update();
    ReportDescriptionChanged(this);
}

void HeaterWindow::keyPressEvent(QKeyEvent* event) {
    // Up and Down move the temperature a degree, as a press on the scale a degree higher or lower.
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (step == 0 || event->modifiers() != Qt::NoModifier) return PictureWindow::keyPressEvent(event);
    clickAt(static_cast<int>(std::lround(148.0 - (std::round(model_.temperature) + step) * 2.95)));
    event->accept();
}

void HeaterWindow::mousePressEvent(QMouseEvent* event) {
    // The press's height in the picture's pixels at 100%, whatever the zoom.
    clickAt(static_cast<int>(unzoomed(event->position()).y()));
    event->accept();
}

void HeaterWindow::showLamp() {
    if (heaterLamp->text().isEmpty()) return;
    const bool own = surround_ == Surround::DeviceColours;
    heaterLamp->setStyleSheet(model_.heaterOn ? QStringLiteral("color: rgb(255,255,0); background: rgb(255,0,0);")
                              : own           ? QStringLiteral("color: black; background: palette(button);")
                                    : QStringLiteral("color: palette(button-text); background: palette(button);"));
}

void HeaterWindow::setSurround(Surround surround) {
    PictureWindow::setSurround(surround);
    // The style sheet's palette colours are taken when it is set.
    if (!heaterLamp->text().isEmpty()) {
        heaterLamp->setStyleSheet(QString());
        showLamp();
    }
}

void HeaterWindow::modelRestored() {
    if (model_.onOffText().empty()) {
        // Back before the first OUT 03: the lamp shows nothing, as at the start.
        heaterLamp->setText(QString());
        heaterLamp->setStyleSheet(QStringLiteral("background: transparent;"));
        readout->setText(QString::fromStdString(model_.readout()));
        return;
    }
    modelChanged();
}

} // namespace ferrule
