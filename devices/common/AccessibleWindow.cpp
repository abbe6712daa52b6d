#include "devices/common/AccessibleWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace ferrule {

namespace {

struct Describer {
    std::function<QString()> describe;
    bool asText = false;
};

// The windows with a describer, by window; a window leaves when it is destroyed.
QHash<const QObject*, Describer>& Describers() {
    static QHash<const QObject*, Describer> describers;
    return describers;
}

// A window's interface as Qt's own, with the description read from the describer, and for a window
// of characters the same text as read-only text without a caret or selection.
class DescribedWindow : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DescribedWindow(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return current();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && describer() && describer()->asText)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- QAccessibleTextInterface: the text as it stands, read-only ------------------------------
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return current().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(current().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    [[nodiscard]] const Describer* describer() const {
        const auto it = Describers().constFind(object());
        return it == Describers().constEnd() ? nullptr : &*it;
    }
    [[nodiscard]] QString current() const {
        const Describer* found = describer();
        return found ? found->describe() : QString();
    }
};

QAccessibleInterface* DescribedWindowFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !Describers().contains(object)) return nullptr;
    return new DescribedWindow(static_cast<QWidget*>(object));
}

} // namespace

void SetAccessibleDescriber(QWidget* window, std::function<QString()> describe, bool asText) {
    static const bool installed = [] {
        QAccessible::installFactory(&DescribedWindowFactory);
        return true;
    }();
    (void)installed;
    if (!Describers().contains(window))
        QObject::connect(window, &QObject::destroyed, [](QObject* gone) { Describers().remove(gone); });
    Describers().insert(window, {std::move(describe), asText});
}

void ReportDescriptionChanged(QWidget* window) {
    if (!QAccessible::isActive() || !window->isVisible()) return;
    QAccessibleEvent event(window, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace ferrule
