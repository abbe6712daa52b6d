#include "workbench/DialogBorder.h"

#include <QEvent>
#include <QWidget>

#include "devices/common/WindowManagerHints.h"

namespace ferrule {

namespace {

// Writes the hints when the dialog is about to be mapped (its show event comes first).
class BorderOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            TellFixedBorder(static_cast<QWidget*>(watched), TitleButtons::CloseOnly);
        return false;
    }
};

} // namespace

void OfferCloseBoxOnly(QWidget* dialog) {
    dialog->setWindowFlags(kDialogFlags);
    dialog->installEventFilter(new BorderOnShow(dialog));
}

} // namespace ferrule
