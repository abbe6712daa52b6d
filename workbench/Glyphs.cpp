/*
 * Draws the file buttons' pictures with painter calls on a grid of 16 by 16 units. A drawing
 * function knows nothing of zoom or screen: ButtonPicture sets up a pixmap and a scaled painter
 * for it, and ButtonIcon gathers one such pixmap for each pixel ratio in use.
 */
#include "workbench/Glyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include "devices/common/ZoomLayout.h"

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
    // A one-pixel outline adds one to width and height, so this covers 1 to 14 and leaves a margin
    // of one all round.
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

} // namespace

int ButtonPictureSide(int zoomPercent) { return ZoomedEdge(16, zoomPercent); }

QPixmap ButtonPicture(PaintPicture paint, qreal devicePixelRatio, int zoomPercent) {
    // Rounded up so that a fractional ratio cuts nothing off: 16 at a ratio of 1.1 is 17.6, which
    // gives 18 device pixels.
    const int side = qCeil(ButtonPictureSide(zoomPercent) * devicePixelRatio);
    QPixmap pixmap(side, side);
    // Set before the painter is made, so that the painter applies the ratio itself and only the
    // zoom is left to scale.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (zoomPercent != 100) p.scale(zoomPercent / 100.0, zoomPercent / 100.0);
    paint(p);
    return pixmap;
}

QIcon ButtonIcon(PaintPicture paint, int zoomPercent) {
    QList<qreal> ratios{1, 2};
    // A ratio already in the list is skipped, so no picture is drawn twice.
    for (const QScreen* s : QGuiApplication::screens())
        if (!ratios.contains(s->devicePixelRatio())) ratios.append(s->devicePixelRatio());
    QIcon icon;
    for (qreal ratio : ratios) icon.addPixmap(ButtonPicture(paint, ratio, zoomPercent));
    return icon;
}

QIcon FileGlyph(Glyph glyph, int zoomPercent) {
    switch (glyph) {
    case Glyph::FileOpen: return ButtonIcon(DrawFileOpen, zoomPercent);
    case Glyph::FileSave: return ButtonIcon(DrawFileSave, zoomPercent);
    case Glyph::FileNew: break;
    }
    return ButtonIcon(DrawFileNew, zoomPercent);
}

} // namespace ferrule
