/*
 * Scales the style's fixed pixel sizes by the zoom percent, leaving everything else to the base
 * style. Apply keeps one style object for the application and changes its percent; the overrides
 * read that percent on each call. Each override asks the base style first and adjusts its answer,
 * and at the minimum percent hands it back as it came.
 */
#include "workbench/ZoomStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOptionMenuItem>

#include "devices/common/ZoomLayout.h"
#include "settings/Settings.h"

namespace ferrule {

namespace {

// Metrics outside this list keep the base style's pixels at every zoom, so a further one grows
// only once it is added here.
bool Zooms(QStyle::PixelMetric m) {
    switch (m) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_ScrollBarSliderMin:
    case QStyle::PM_ButtonMargin:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_LargeIconSize:
    case QStyle::PM_ToolBarIconSize:
    case QStyle::PM_TabBarIconSize:
    case QStyle::PM_MessageBoxIconSize:
    case QStyle::PM_ListViewIconSize:
    case QStyle::PM_MenuHMargin:
    case QStyle::PM_MenuVMargin:
    case QStyle::PM_MenuBarHMargin:
    case QStyle::PM_MenuBarVMargin:
    case QStyle::PM_MenuBarItemSpacing:
    case QStyle::PM_MenuScrollerHeight:
    case QStyle::PM_SubMenuOverlap:
    case QStyle::PM_LayoutLeftMargin:
    case QStyle::PM_LayoutTopMargin:
    case QStyle::PM_LayoutRightMargin:
    case QStyle::PM_LayoutBottomMargin:
    case QStyle::PM_LayoutHorizontalSpacing:
    case QStyle::PM_LayoutVerticalSpacing:
    case QStyle::PM_TabBarTabHSpace:
    case QStyle::PM_TabBarTabVSpace:
    case QStyle::PM_TabBarScrollButtonWidth:
    case QStyle::PM_HeaderMargin:
    case QStyle::PM_SliderThickness:
    case QStyle::PM_SliderLength:
    case QStyle::PM_ToolTipLabelFrameWidth: return true;
    default: return false;
    }
}

// The application owns the style after setStyle and deletes it when another replaces it. The
// pointer then turns null, and the next Apply above the minimum installs a new one.
QPointer<ZoomStyle> gStyle;

} // namespace

ZoomStyle::ZoomStyle(const QString& baseStyle) : QProxyStyle(baseStyle) {}

void ZoomStyle::Apply(int percent) {
    if (!gStyle) {
        if (percent == kMinZoomPercent) return;
        // Setting a style may reset the application's palette to the style's own: it is kept.
        const QPalette palette = QApplication::palette();
        auto* style = new ZoomStyle(QApplication::style()->name());
        // Set before setStyle, which polishes the widgets and may already ask for metrics.
        style->percent_ = percent;
        gStyle = style;
        QApplication::setStyle(style);
        if (QApplication::palette() != palette) QApplication::setPalette(palette);
        return;
    }
    if (gStyle->percent_ == percent) return;
    // The widgets ask again with the application font that follows, which lays them out anew.
    gStyle->percent_ = percent;
}

QRect ZoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                const QWidget* widget) const {
    const QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_SpinBox || percent_ == kMinZoomPercent) return r;
    // Asked of the base class, as this override would return the arrow already widened. The up
    // arrow's width serves for all three parts, so they shift by the same amount.
    const QRect up = QProxyStyle::subControlRect(control, option, SC_SpinBoxUp, widget);
    if (up.isEmpty()) return r; // no arrows
    const int extra = ZoomedEdge(up.width(), percent_) - up.width();
    QRect zoomed = r;
    // The right edge stays put: if a 16-pixel arrow becomes 24, extra is 8, the arrows start 8
    // pixels further left and the edit field ends 8 pixels sooner.
    if (sub == SC_SpinBoxUp || sub == SC_SpinBoxDown)
        zoomed.setLeft(r.left() - extra);
    else if (sub == SC_SpinBoxEditField)
        zoomed.setRight(r.right() - extra);
    return zoomed;
}

QSize ZoomStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem || percent_ == kMinZoomPercent) return s;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // A tab in the text parts the caption from the shortcut. With an average character of 7 pixels
    // the item gains 14; items without a tab keep their width.
    if (item && item->text.contains(QLatin1Char('\t'))) s.rwidth() += 2 * item->fontMetrics.averageCharWidth();
    return s;
}

int ZoomStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return percent_ == kMinZoomPercent || !Zooms(metric) ? base : ZoomedEdge(base, percent_);
}

} // namespace ferrule
