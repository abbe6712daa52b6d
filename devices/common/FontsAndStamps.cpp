/*
 * Supplies the fonts, off-screen images and text drawing that the device windows share. Images are
 * sized in device pixels but carry their pixel ratio, so callers go on working in the window's own
 * pixels. Texts drawn repeatedly can be kept as ready images, cached by colour key and text and
 * dropped when the pixel ratio changes.
 */
#include "devices/common/FontsAndStamps.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace ferrule {

QFont CourierFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Without kerning the characters keep their fixed columns.
    f.setKerning(false);
    return f;
}

QFont SansFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont PictureDefaultFont() { return SansFont(11); }

// Sizes are rounded up so that no edge is lost: 10 pixels at a ratio of 1.25 need 12.5 and get 13.
// The pixels start uninitialised, so the caller has to fill the image.
QImage PictureImage(QSize size, qreal devicePixelRatio) {
    QImage picture(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

// Has to round exactly as PictureImage() does, or a fitting picture would be taken for a wrong one
// and redrawn at each paint.
bool PictureIs(const QImage& picture, QSize size, qreal devicePixelRatio) {
    return picture.devicePixelRatio() == devicePixelRatio &&
           picture.size() == QSize(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio));
}

void TextOut(QPainter& p, int x, int y, const QString& text, const QColor& fore, const QColor& back) {
    const QFontMetrics fm(p.font());
    p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), back);
    p.setPen(fore);
    // y is the top of the text, while drawText() expects the baseline, hence the ascent.
    p.drawText(x, y + fm.ascent(), text);
}

TextStamps::TextStamps(const QFont& font, qreal devicePixelRatio) : font_(font), ratio_(devicePixelRatio) {
    const QFontMetrics fm(font_);
    ascent_ = fm.ascent();
    height_ = fm.height();
}

void TextStamps::setDevicePixelRatio(qreal ratio) {
    if (ratio == ratio_) return;
    ratio_ = ratio;
    for (auto& cache : cache_) cache.clear();
}

// Rounding takes back the rounding up: 13 device pixels at 1.25 are 10.4, so 10.
int TextStamps::WidthOf(const QImage& stamp) { return qRound(stamp.width() / stamp.devicePixelRatio()); }

// The colours are not part of the lookup, so a colour key must always stand for the same pair. The
// reference leads into the cache and holds only until the next call that changes it.
const QImage& TextStamps::get(const QString& text, const QColor& fore, const QColor& back, int colourKey) {
    auto& cache = cache_[static_cast<size_t>(colourKey)];
    auto it = cache.constFind(text);
    if (it != cache.constEnd()) return *it;
    if (cache.size() > 4096) cache.clear(); // source texts are many; keep the cache bounded
    // Every character takes its place, also one the font gives no width (CR, LF, a soft hyphen):
    // the stamp is at least as wide as the same number of blanks, so it covers what was there before.
    const QFontMetrics fm(font_);
    const int w = qMax(fm.horizontalAdvance(text), fm.horizontalAdvance(QString(text.size(), QLatin1Char(' '))));
    QImage stamp = PictureImage(QSize(qMax(w, 0), height_), ratio_);
    stamp.fill(back);
    // An empty text gives an image without width, on which a painter cannot start.
    if (w > 0) {
        QPainter p(&stamp);
        p.setFont(font_);
        p.setPen(fore);
        p.drawText(0, ascent_, text);
    }
    return *cache.insert(text, stamp);
}

} // namespace ferrule
