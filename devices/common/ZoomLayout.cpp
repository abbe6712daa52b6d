/*
 * Turns lengths, rectangles and fonts at 100% into those at another percent and back, all in
 * whole-number arithmetic with one rounding rule except for point sizes and letter spacing.
 * ZoomLayout stores only the 100% values and computes from them at each apply, so rounding errors
 * do not add up over repeated zooms.
 */
#include "devices/common/ZoomLayout.h"

#include <QLayout>
#include <cstdlib>

#include "devices/common/DeviceWindow.h"

namespace ferrule {

namespace {

// n / d rounded to the nearest whole number, halves away from zero (d > 0).
long long RoundedQuotient(long long n, long long d) {
    // Adding d before dividing by 2d rounds halves up: 250 / 100 gives 600 / 200 = 3, and the sign
    // is put back afterwards.
    const long long q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

} // namespace

int ZoomedEdge(int x, int percent) {
    return static_cast<int>(RoundedQuotient(static_cast<long long>(x) * percent, 100));
}

QRect Zoomed(const QRect& r, int percent) {
    const int left = ZoomedEdge(r.x(), percent), top = ZoomedEdge(r.y(), percent);
    // At 125%, x 10 and width 10 become 13 and 25 - 13 = 12, so a neighbour at 20 starts at 25
    // without a gap.
    const int right = ZoomedEdge(r.x() + r.width(), percent), bottom = ZoomedEdge(r.y() + r.height(), percent);
    return {left, top, right - left, bottom - top};
}

QSize Zoomed(QSize s, int percent) { return {ZoomedEdge(s.width(), percent), ZoomedEdge(s.height(), percent)}; }

QFont Zoomed(const QFont& font, int percent) {
    if (percent == 100) return font;
    QFont f = font;
    // Qt reports a pixel size of -1 for a font set in points, which then takes the second branch.
    if (font.pixelSize() > 0)
        f.setPixelSize(qMax(1, ZoomedEdge(font.pixelSize(), percent)));
    else if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * percent / 100.0);
    if (font.letterSpacingType() == QFont::AbsoluteSpacing && font.letterSpacing() != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * percent / 100.0);
    return f;
}

int Unzoomed(int length, int percent) {
    return static_cast<int>(RoundedQuotient(static_cast<long long>(length) * 100, percent));
}

QSize Unzoomed(QSize s, int percent) { return {Unzoomed(s.width(), percent), Unzoomed(s.height(), percent)}; }

void ResizeToZoom(QWidget* window, int fromPercent, int toPercent) {
    if (window->isMaximized() || window->isFullScreen()) return;
    if (window->layout()) window->layout()->activate(); // the least size at the new fonts, not the old ones
    // resize takes the size without the frame, so the frame is added for the zoom and taken off
    // again.
    const QSize frame = FrameExtra(window);
    window->resize(Rezoomed(window->size() + frame, fromPercent, toPercent) - frame);
}

QSize Rezoomed(QSize s, int fromPercent, int toPercent) {
    // Going through 100% would lose a pixel's accuracy: 100 at 150% becomes 67, then 101.
    if (fromPercent == toPercent) return s;
    return Zoomed(Unzoomed(s, fromPercent), toPercent);
}

void ZoomLayout::place(QWidget* control, const QRect& at) {
    entries_.push_back({control, at, {}});
    applyTo(entries_.back());
}

void ZoomLayout::place(QWidget* control, const QRect& at, const QFont& font) {
    place(control, at, [font](int percent) { return Zoomed(font, percent); });
}

void ZoomLayout::place(QWidget* control, const QRect& at, FontAt font) {
    entries_.push_back({control, at, std::move(font)});
    applyTo(entries_.back());
}

void ZoomLayout::setFont(QWidget* control, const QFont& font) {
    // Without a place, applyTo leaves the geometry to the layout manager.
    entries_.push_back({control, std::nullopt, [font](int percent) { return Zoomed(font, percent); }});
    applyTo(entries_.back());
}

void ZoomLayout::applyTo(const Entry& e) const {
    if (!e.control) return; // deleted with its window
    if (e.at) e.control->setGeometry(Zoomed(*e.at, percent_));
    if (e.font) e.control->setFont(e.font(percent_));
}

void ZoomLayout::apply(int percent) {
    // Set before the loop, since applyTo reads it.
    percent_ = percent;
    for (const Entry& e : entries_) applyTo(e);
}

} // namespace ferrule
