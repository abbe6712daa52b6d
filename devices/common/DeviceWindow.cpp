/*
 * Implements the common behaviour of the device windows: frame and focus, the help key, and a
 * picture kept off the screen. Changes are drawn into the kept image, and the paint event only
 * copies it to the window, redrawing it from the model when its size or pixel ratio no longer
 * fits. The zoom is shared by the layout, the image and the painter's scale, so a change of zoom
 * has to update all of them together.
 */
#include "devices/common/DeviceWindow.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <QtMath>

#include "devices/common/WindowManagerHints.h"

namespace ferrule {

Qt::WindowFlags ToolWindowFlags(QWidget* parent, bool resizable) {
    Qt::WindowFlags flags = Qt::Tool;
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name.
    if (!resizable)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint;
    // A tool window stays above its parent; without one it has to ask the window manager.
    if (parent == nullptr) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QSize FrameExtra(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    // The native window exists only once it has been created; until then there is no frame to
    // measure.
    if (handle == nullptr) return {0, 0};
    const QMargins m = handle->frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

// A window given as 640 by 480 with a frame share of 16 by 39 gets a client area of 624 by 441.
// The result never falls below 1 by 1.
void OuterSizeFit::check(QWidget* window) {
    if (done_ || !window->isVisible()) return;
    const QSize extra = FrameExtra(window);
    if (extra.isNull()) return;
    // Set before the resize, which can itself lead to a resize event and back into this method;
    // otherwise the frame would be taken off twice.
    done_ = true;
    window->resize((window->size() - extra).expandedTo(QSize(1, 1)));
}

bool TakeHelpKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) return false;
    event->accept();
    return true;
}

DeviceWindow::DeviceWindow(QWidget* parent, const QString& caption, int helpTopic, bool resizable)
    : QWidget(parent, ToolWindowFlags(parent, resizable)), helpTopic_(helpTopic), resizable_(resizable) {
    setWindowTitle(caption);
    // Shown by the program, not by the user: the keyboard focus stays in the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::ClickFocus); // a click makes the window take F1
}

void DeviceWindow::keyPressEvent(QKeyEvent* event) {
    if (TakeHelpKey(event)) {
        emit helpRequested(helpTopic_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeviceWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!resizable_) TellFixedBorder(this, TitleButtons::CloseOnly);
}

PictureWindow::PictureWindow(QWidget* parent, const QString& caption, QSize client, QColor background,
                             QSize pictureSize, int helpTopic)
    : DeviceWindow(parent, caption, helpTopic, false), client_(client), pictureSize_(pictureSize),
      background_(background) {
    // The picture is only filled with its background here. paintPicture() is pure virtual and
    // cannot be reached from this constructor, so a derived class calls renderPicture() once its
    // own members are ready.
    layOut();
    setAutoFillBackground(true);
    setSurround(Surround::DeviceColours);
    picture_ = PictureImage(pictureSize_, devicePixelRatioF());
    picture_.fill(background_);
}

void PictureWindow::setSurround(Surround surround) {
    surround_ = surround;
    if (surround == Surround::Palette) {
        setPalette(QPalette()); // nothing of its own: every colour from the application's palette
        return;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background_);
    setPalette(pal);
}

void PictureWindow::scaleToZoom(QPainter& p) const {
    if (zoom_ != 100) p.scale(zoom_ / 100.0, zoom_ / 100.0);
}

void PictureWindow::renderPicture() {
    picture_ = PictureImage(zoomedPictureSize(), devicePixelRatioF());
    picture_.fill(background_);
    QPainter p(&picture_);
    scaleToZoom(p);
    paintPicture(p);
}

// Changes only the kept image. The window shows it after an update(), which is left to the caller.
void PictureWindow::drawOnPicture(const std::function<void(QPainter& p)>& draw) {
    QPainter p(&picture_);
    scaleToZoom(p);
    draw(p);
}

// The reverse of scaleToZoom(): at 150 percent the point (75, 30) becomes (50, 20).
QPointF PictureWindow::unzoomed(QPointF at) const { return at * 100.0 / zoom_; }

void PictureWindow::setZoom(int percent) {
    if (percent == zoom_) return;
    // The new percent is stored first because layOut() and renderPicture() both read it.
    zoom_ = percent;
    layOut();
    renderPicture();
    update();
}

void PictureWindow::place(QWidget* control, QRect at, const QFont& font) { layout_.place(control, at, font); }

void PictureWindow::layOut() {
    setFixedSize(Zoomed(client_, zoom_));
    layout_.apply(zoom_);
}

void PictureWindow::paintEvent(QPaintEvent*) {
    // Moved to another screen: the picture at that screen's ratio.
    if (!PictureIs(picture_, zoomedPictureSize(), devicePixelRatioF())) renderPicture();
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

QLabel* PictureWindow::addReadout(const QString& name, QPoint at, const QString& background) {
    auto* label = new QLabel(QStringLiteral("00000000"), this);
    label->setObjectName(name);
    // Placed through the layout and not directly, so that the label follows later changes of zoom.
    place(label, QRect(at, QSize(64, 16)), CourierFont(13, true)); // eight digits within the label's 64 pixels
    label->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: %1;").arg(background));
    return label;
}

} // namespace ferrule
