#include "workbench/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace ferrule {

namespace {

void DrawFileOpen(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 0));
    p.drawPolygon(QPolygon({{1, 5}, {6, 5}, {7, 6}, {13, 6}, {13, 14}, {1, 14}}));
    p.setBrush(QColor(128, 128, 0));
    p.drawPolygon(QPolygon({{3, 9}, {15, 9}, {13, 14}, {1, 14}}));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(9, 3, 12, 1);
    p.drawLine(12, 1, 14, 4);
}

void DrawFileSave(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(3, 9, 9, 5);
    p.fillRect(9, 2, 2, 3, QColor(0, 0, 128));
}

void DrawFileNew(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawPolyline(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
}

void DrawVdu(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 1, 13, 10);
    p.fillRect(3, 3, 10, 7, Qt::black);
    p.setPen(Qt::white);
    p.drawLine(4, 5, 8, 5);
    p.drawLine(4, 7, 10, 7);
    p.setPen(Qt::black);
    p.drawRect(4, 12, 7, 2);
}

void DrawTrafficLights(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawRect(4, 0, 7, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(5, 1, 5, 4);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(5, 6, 5, 4);
    p.setBrush(QColor(0, 255, 0));
    p.drawEllipse(5, 11, 5, 4);
}

void DrawSevenSegment(QPainter& p) {
    p.fillRect(0, 0, 16, 16, Qt::black);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.drawLine(5, 2, 11, 2);
    p.drawLine(11, 2, 11, 7);
    p.drawLine(5, 8, 11, 8);
    p.drawLine(5, 8, 5, 13);
    p.drawLine(5, 14, 11, 14);
}

void DrawHeater(QPainter& p) {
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

void DrawMaze(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(1, 1, 13, 13);
    p.drawLine(5, 1, 5, 10);
    p.drawLine(10, 5, 10, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(6, 9, 4, 4);
}

void DrawStepper(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawEllipse(1, 1, 13, 13);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(5, 5, 5, 5);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(7, 7, 12, 3);
}

} // namespace

QPixmap GlyphPicture(Glyph glyph) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (glyph) {
    case Glyph::FileOpen: DrawFileOpen(p); break;
    case Glyph::FileSave: DrawFileSave(p); break;
    case Glyph::FileNew: DrawFileNew(p); break;
    case Glyph::Vdu: DrawVdu(p); break;
    case Glyph::TrafficLights: DrawTrafficLights(p); break;
    case Glyph::SevenSegment: DrawSevenSegment(p); break;
    case Glyph::Heater: DrawHeater(p); break;
    case Glyph::Maze: DrawMaze(p); break;
    case Glyph::Stepper: DrawStepper(p); break;
    }
    return pixmap;
}

} // namespace ferrule
