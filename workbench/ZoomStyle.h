#pragma once
// The application's style at a zoom: the platform's own style, with the sizes it draws at fixed
// pixel counts (check-box and radio indicators, spin-box arrows, scroll bars, icon sizes, menu
// margins, the paddings and spacings of dialogs and buttons) times the zoom, so that they grow with the text. At 100% the
// style is the platform's and nothing is changed; it is put in place at the first other zoom.

#include <QProxyStyle>

namespace ferrule {

class ZoomStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit ZoomStyle(const QString& baseStyle);
    // The application's style follows the percent (the zoom style from the first percent above 100).
    static void Apply(int percent);
    [[nodiscard]] int percent() const { return percent_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    // A spin box's arrows as wide as the zoom makes them, the edit field giving up the room.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;

    // A menu item with a shortcut two average characters wider, so that its caption and shortcut
    // keep a gap the style's fixed pixels no longer give at the zoom.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    int percent_ = 100;
};

} // namespace ferrule
