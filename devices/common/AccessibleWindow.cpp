#include "devices/common/AccessibleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace ferrule {

namespace {

// The windows with a describer, by window; a window leaves when it is destroyed.
QHash<const QObject*, std::function<QString()>>& Describers() {
    static QHash<const QObject*, std::function<QString()>> describers;
    return describers;
}

// A window's interface as Qt's own, with the description read from the describer.
class DescribedWindow : public QAccessibleWidget {
public:
    explicit DescribedWindow(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            const auto it = Describers().constFind(object());
            if (it != Describers().constEnd()) return (*it)();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* DescribedWindowFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !Describers().contains(object)) return nullptr;
    return new DescribedWindow(static_cast<QWidget*>(object));
}

} // namespace

void SetAccessibleDescriber(QWidget* window, std::function<QString()> describe) {
    static const bool installed = [] {
        QAccessible::installFactory(&DescribedWindowFactory);
        return true;
    }();
    (void)installed;
    if (!Describers().contains(window))
        QObject::connect(window, &QObject::destroyed, [](QObject* gone) { Describers().remove(gone); });
    Describers().insert(window, std::move(describe));
}

void ReportDescriptionChanged(QWidget* window) {
    if (!QAccessible::isActive() || !window->isVisible()) return;
    QAccessibleEvent event(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace ferrule
