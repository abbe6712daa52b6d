/*
 * Draws a port's terminal boxes and end labels, leaving the painter's pen, brush and font as it
 * found them.
 */
#include "devices/common/TerminalStrip.h"

#include <QPainter>

#include "devices/common/FontsAndStamps.h"

namespace ferrule {

void PaintTerminalStrip(QPainter& p, const TerminalStrip& strip) {
    p.save();
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(220, 175, 60));
    // With msbX 62, bit 7's box starts at x 60 and bit 0's at 116.
    for (int bit = 7; bit >= 0; --bit) p.drawRect(strip.terminalX(bit) - 2, strip.boxTop, 4, 4);
    p.setFont(SansFont(9, true));
    p.setPen(strip.labelColour);
    p.drawText(strip.msbLabel, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("MSB"));
    p.drawText(strip.lsbLabel, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LSB"));
    p.restore();
}

} // namespace ferrule
