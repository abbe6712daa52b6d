#include "workbench/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWheelEvent>
#include <algorithm>

#include "devices/common/ZoomLayout.h"
#include "settings/Settings.h"
#include "workbench/ZoomStyle.h"

namespace ferrule {

namespace {

// The classes of widgets whose fonts a platform may set apart from the application's default one.
// Setting the default font drops them, so those at 100% are kept and zoomed as well.
constexpr const char* kFontClasses[] = {
    "QMenu",      "QMenuBar",          "QMenuItem",      "QMessageBox",    "QLabel",           "QTipLabel",
    "QStatusBar", "QPushButton",       "QCheckBox",      "QRadioButton",   "QToolButton",      "QHeaderView",
    "QListView",  "QAbstractItemView", "QComboMenuItem", "QComboLineEdit", "QDockWidgetTitle", "QMdiSubWindowTitleBar",
    "QSmallFont", "QMiniFont",
};

QAction* AddItem(QMenu* menu, const char* name, const char* caption, std::initializer_list<QKeySequence> keys) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(QList<QKeySequence>(keys));
    a->setShortcutContext(Qt::ApplicationShortcut); // in the device windows and the help viewer too
    return a;
}

} // namespace

Zoom::Zoom(QMenu* viewMenu) {
    viewMenu->addSeparator();
    zoomInAction = AddItem(viewMenu, "MenuViewZoomIn", "Zoom &In",
                           {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOutAction = AddItem(viewMenu, "MenuViewZoomOut", "Zoom &Out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    actualSizeAction = AddItem(viewMenu, "MenuViewActualSize", "&Actual Size", {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(zoomInAction, &QAction::triggered, this, &Zoom::zoomIn);
    connect(zoomOutAction, &QAction::triggered, this, &Zoom::zoomOut);
    connect(actualSizeAction, &QAction::triggered, this, &Zoom::actualSize);
    // The main window may have been resized or moved to another screen since: Zoom In as it stands now.
    connect(viewMenu, &QMenu::aboutToShow, this, &Zoom::updateActions);
    updateActions();
    qApp->installEventFilter(this);
}

Zoom::~Zoom() {
    qApp->removeEventFilter(this);
    // The application's fonts go back to what they were before the first zoom.
    if (fonts100_ && percent_ != kMinZoomPercent) {
        percent_ = kMinZoomPercent;
        ZoomStyle::Apply(percent_);
        applyApplicationFont();
    }
}

void Zoom::setPercent(int percent) {
    if (!IsZoomPercent(percent)) return;
    percent = std::min(percent, std::max(limit(), kMinZoomPercent));
    if (percent == percent_) return updateActions();
    percent_ = percent;
    updateActions();
    ZoomStyle::Apply(percent_);
    applyApplicationFont();
    emit percentChanged(percent_);
}

void Zoom::zoomIn() { setPercent(std::min(percent_ + kZoomStepPercent, kMaxZoomPercent)); }

int Zoom::limit() const { return largestPercent ? std::min(largestPercent(), kMaxZoomPercent) : kMaxZoomPercent; }

void Zoom::zoomOut() { setPercent(std::max(percent_ - kZoomStepPercent, kMinZoomPercent)); }

void Zoom::actualSize() { setPercent(kMinZoomPercent); }

void Zoom::updateActions() {
    zoomInAction->setEnabled(percent_ < limit());
    zoomOutAction->setEnabled(percent_ > kMinZoomPercent);
    actualSizeAction->setText(percent_ == kMinZoomPercent ? QStringLiteral("&Actual Size")
                                                          : QStringLiteral("&Actual Size (%1%)").arg(percent_));
}

void Zoom::applyApplicationFont() {
    if (!fonts100_) {
        Fonts fonts{QApplication::font(), {}};
        for (const char* name : kFontClasses) {
            const QFont f = QApplication::font(name);
            if (f != fonts.base) fonts.classes.emplace_back(name, f);
        }
        fonts100_ = fonts;
    }
    QApplication::setFont(Zoomed(fonts100_->base, percent_));
    for (const auto& [name, font] : fonts100_->classes) QApplication::setFont(Zoomed(font, percent_), name);
    // The widgets hear of the new font through posted events: now, so that the windows are laid out
    // at it before they are sized.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

bool Zoom::eventFilter(QObject* watched, QEvent* event) {
    // Each widget the wheel event reaches passes here first (the window's own object before it does
    // not count); the first takes it, so that it goes no further.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier)) return false;
    wheelUnits_ += wheel->angleDelta().y();
    for (; wheelUnits_ >= kWheelStep; wheelUnits_ -= kWheelStep) zoomIn();
    for (; wheelUnits_ <= -kWheelStep; wheelUnits_ += kWheelStep) zoomOut();
    wheel->accept();
    return true;
}

} // namespace ferrule
