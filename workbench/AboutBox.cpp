/*
 * Builds a modal About dialog whose program icon is painted in code rather than loaded from an
 * image. The constructor hands each widget's rectangle at normal size to layout_, and setZoom
 * later has layout_ apply a new percentage to them. What that does not cover, namely the dialog's
 * fixed size, the frame's line width and the icon's pixmap, setZoom updates itself.
 */
#include "workbench/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QtMath>

#include "workbench/DialogBorder.h"

namespace ferrule {

QPixmap ProgramIcon(int size, qreal devicePixelRatio) {
    // Rounding up keeps a fractional scale from cropping the edge: 79 at 1.25 gives 98.75, so 99
    // device pixels. With the ratio set before painting starts, all drawing below uses logical
    // units.
    QPixmap pixmap(qCeil(size * devicePixelRatio), qCeil(size * devicePixelRatio));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(0, 0, 128));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on a 16 by 16 grid, and s is one grid unit.
    const qreal s = size / 16.0;
    // The pins, four on each side.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 192, 192));
    for (int i = 0; i < 4; ++i) {
        // Pins start at 4, 6.5, 9 and 11.5; the last ends at 12.5, level with the chip's far edge.
        const qreal at = (4 + 2.5 * i) * s;
        p.drawRect(QRectF(1.5 * s, at, 2 * s, s));
        p.drawRect(QRectF(12.5 * s, at, 2 * s, s));
        p.drawRect(QRectF(at, 1.5 * s, s, 2 * s));
        p.drawRect(QRectF(at, 12.5 * s, s, 2 * s));
    }
    // The chip with its legend.
    p.setBrush(QColor(32, 32, 32));
    // This pen also colours the legend's text.
    p.setPen(QPen(QColor(255, 255, 0), s / 2));
    p.drawRoundedRect(QRectF(3.5 * s, 3.5 * s, 9 * s, 9 * s), s, s);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    // At size 79 this gives 15 pixels; small icons stop at 6.
    font.setPixelSize(qMax(6, static_cast<int>(3.2 * s)));
    p.setFont(font);
    p.drawText(QRectF(3.5 * s, 3.5 * s, 9 * s, 9 * s), Qt::AlignCenter, QStringLiteral("8\nbit"));
    return pixmap;
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    OfferCloseBoxOnly(this);
    setModal(true);
    setFixedSize(kSize);

    // Qt's parent ownership deletes the child widgets with the dialog.
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    layout_.place(panel, {8, 8, 404, 161});

    icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    layout_.place(icon, {8, 8, 79, 79});
    icon->setPixmap(ProgramIcon(79, devicePixelRatioF()));
    icon->setScaledContents(true);

    productName = new QLabel(QStringLiteral("Ferrule - Version " FERRULE_VERSION), panel);
    productName->setObjectName(QStringLiteral("ProductName"));
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(30);
    layout_.place(productName, {96, 28, 300, 40}, font);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    layout_.place(okButton, {172, 178, 75, 25}); // in the application's font
    okButton->setDefault(true);                  // Enter closes the box; Esc does as the dialog's cancel
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::setZoom(int percent) {
    if (percent == layout_.percent()) return;
    layout_.apply(percent);
    setFixedSize(Zoomed(kSize, percent));
    // The minimum of 1 keeps the frame visible at small zooms.
    panel->setLineWidth(qMax(1, ZoomedEdge(2, percent)));
    // The icon drawn afresh at the size it is shown, not stretched.
    icon->setPixmap(ProgramIcon(icon->width(), devicePixelRatioF()));
}

} // namespace ferrule
