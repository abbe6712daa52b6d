#pragma once
// Fonts, colours and the pictures kept off the screen that the device windows draw with: pictures
// and text stamps are made at the device pixel ratio of the window's screen (two device pixels a
// pixel on a HiDPI screen), so that they stay sharp; their drawing code works in the window's own
// pixels all the same.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <array>

#include "devices/common/Rgb.h"

class QPainter;

namespace ferrule {

[[nodiscard]] inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
// "Courier New" maps to a metric-compatible monospace font (Liberation Mono) through fontconfig.
[[nodiscard]] QFont CourierFont(int pixelSize, bool bold = false);
// The sans-serif font of labels and picture texts ("MS Sans Serif" on the original platform).
[[nodiscard]] QFont SansFont(int pixelSize, bool bold = false);
// The font a picture's canvas draws text with when nothing else is chosen.
[[nodiscard]] QFont PictureDefaultFont();

// An off-screen picture of a size in the window's pixels, made at a device pixel ratio: a painter on
// it draws in the window's pixels, and drawn at a point it covers that size on the screen.
[[nodiscard]] QImage PictureImage(QSize size, qreal devicePixelRatio);
// True when the picture is of that size at that ratio.
[[nodiscard]] bool PictureIs(const QImage& picture, QSize size, qreal devicePixelRatio);

// Draws text with its top left corner at (x, y) on an opaque background, as a canvas's text output
// does: the background rectangle is the text's advance by the font's height.
void TextOut(QPainter& p, int x, int y, const QString& text, const QColor& fore, const QColor& back);

// Rendered short texts, by colour: drawing one is then a copy of a small picture. A text is
// stamped as a canvas draws it, with an opaque background as wide as the text's advance, and at
// least as wide as the same number of blanks. Stamps are made at the device pixel ratio of the
// picture they go into.
class TextStamps {
public:
    static constexpr int kColourKeys = 4;
    explicit TextStamps(const QFont& font, qreal devicePixelRatio = 1);
    const QImage& get(const QString& text, const QColor& fore, const QColor& back, int colourKey);
    void setDevicePixelRatio(qreal ratio); // a new ratio forgets the stamps made before
    [[nodiscard]] qreal devicePixelRatio() const { return ratio_; }
    // The width a stamp covers, in the window's pixels.
    [[nodiscard]] static int WidthOf(const QImage& stamp);

private:
    QFont font_;
    qreal ratio_;
    int ascent_, height_;
    std::array<QHash<QString, QImage>, kColourKeys> cache_;
};

} // namespace ferrule
