#pragma once
// The zoom of a window: a percent, 100 being the window's own layout, by which every place, size
// and font of the layout is multiplied. Places are zoomed by their edges, not by their sizes
// (x' = round(x * f), w' = round((x + w) * f) - x'), so that controls side by side stay side by
// side at any percent: no gap opens and no overlap appears between neighbours at 125%.
// ZoomLayout keeps a window's controls with their places and fonts at 100% and applies them at a
// percent.

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace ferrule {

// x times the percent, rounded to the nearest whole pixel (halves away from zero).
[[nodiscard]] int ZoomedEdge(int x, int percent);
// Each of the four edges zoomed.
[[nodiscard]] QRect Zoomed(const QRect& r, int percent);
// The size of a place at (0, 0).
[[nodiscard]] QSize Zoomed(QSize s, int percent);
// A font by its pixel size (or its point size) times the percent; an absolute letter spacing too.
[[nodiscard]] QFont Zoomed(const QFont& font, int percent);
// The length at 100% of a length shown at a percent (rounded), so that sizes kept at 100% come back
// the same: Unzoomed(ZoomedEdge(x, p), p) is x for every percent of at least 100.
[[nodiscard]] int Unzoomed(int length, int percent);
[[nodiscard]] QSize Unzoomed(QSize s, int percent);
// A size shown at one percent as it is shown at another (through its size at 100%).
[[nodiscard]] QSize Rezoomed(QSize s, int fromPercent, int toPercent);
// A resizable window's outer size, frame included, from one percent to another: it grows or shrinks
// from its top left corner. A window with a layout first takes its least size at the new fonts; a
// maximized or full-screen window keeps its size.
void ResizeToZoom(QWidget* window, int fromPercent, int toPercent);

class ZoomLayout {
public:
    // The font of a control at a percent, for a font that is more than its size times the factor.
    using FontAt = std::function<QFont(int percent)>;

    // A control's place at 100% (in its parent's pixels); it keeps the font it inherits.
    void place(QWidget* control, const QRect& at);
    // A control's place and its own font at 100%.
    void place(QWidget* control, const QRect& at, const QFont& font);
    void place(QWidget* control, const QRect& at, FontAt font);
    // A control whose place a layout manager decides: only its font.
    void setFont(QWidget* control, const QFont& font);
    // Every control at its place and with its font at the percent. Each is applied at once as it is
    // added, at the percent last applied.
    void apply(int percent);
    [[nodiscard]] int percent() const { return percent_; }

private:
    struct Entry {
        QPointer<QWidget> control;
        std::optional<QRect> at;
        FontAt font;
    };
    void applyTo(const Entry& e) const;
    std::vector<Entry> entries_;
    int percent_ = 100;
};

} // namespace ferrule
