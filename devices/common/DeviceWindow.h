#pragma once
// The two bases of the device windows. DeviceWindow: a place on top of the program's other windows,
// a close box that only hides the window, F1 opening the window's help topic, and the one virtual
// through which a window shows a change of its device. PictureWindow adds the client area of fixed
// size that shows a kept picture (devices/common/FontsAndStamps.h has its fonts and stamps).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <functional>

#include "devices/common/FontsAndStamps.h"
#include "devices/common/ZoomLayout.h"

class QKeyEvent;

namespace ferrule {

// Window flags of a tool window on top of the main window: resizable ones get an ordinary title
// bar, fixed ones a fixed dialog border with only the close box.
[[nodiscard]] Qt::WindowFlags ToolWindowFlags(QWidget* parent, bool resizable);

// The frame's share of a window's outer size; empty while the window's frame is not known (before
// it was first shown, or on a platform without frames).
[[nodiscard]] QSize FrameExtra(const QWidget* window);

// The sizes of the resizable windows (the VDU, the RAM window) are outer sizes, frame included. A
// size given before the window was first shown could not allow for the frame yet: the first time
// the window is visible with a known frame, its client area gives up the frame's share, so that
// the outer size is the one given. Sizes after that are the user's and stay as they are.
class OuterSizeFit {
public:
    void check(QWidget* window); // from the window's show, move and resize events
    [[nodiscard]] bool done() const { return done_; }

private:
    bool done_ = false;
};

// The colours of a device window around its picture (its background where the picture does not
// cover the client area, the labels and strips beside the picture): the device's own, as the
// window was first drawn, or the application palette's, so that they follow a colour theme. The
// picture itself keeps its own drawing either way.
enum class Surround { DeviceColours, Palette };

// F1 in a window asks for its help topic: true when the key was F1, which is then taken.
bool TakeHelpKey(QKeyEvent* event);

class DeviceWindow : public QWidget {
    Q_OBJECT
public:
    DeviceWindow(QWidget* parent, const QString& caption, int helpTopic, bool resizable);

    [[nodiscard]] int helpTopic() const { return helpTopic_; }

    // The device's model changed (a byte was written to its port): draw the change into the
    // window's picture and readouts. The repaint on the screen follows with update(), at once or at
    // the next frame of a continuous run.
    virtual void modelChanged() {}
    // A step back put the model back as it was: the picture and readouts are drawn anew from the
    // model as a whole (a picture drawn step by step cannot take a step back).
    virtual void modelRestored() { modelChanged(); }

    // The window's layout and picture at a zoom percent (100: its own layout). The window grows or
    // shrinks from its top left corner.
    virtual void setZoom(int percent) { zoom_ = percent; }
    [[nodiscard]] int zoom() const { return zoom_; }

    // The colours around the picture (DeviceColours until told otherwise).
    virtual void setSurround(Surround surround) { surround_ = surround; }
    [[nodiscard]] Surround surround() const { return surround_; }

signals:
    void helpRequested(int topic); // F1 while the window is active

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override; // a fixed window tells the window manager its border
    int zoom_ = 100;
    Surround surround_ = Surround::DeviceColours;

private:
    int helpTopic_;
    bool resizable_;
};

// A device window of fixed size whose client area shows a picture kept off the screen. Its layout
// (the client size, and the place and font of each control over the picture) is kept in one list
// that layOut() applies at the window's zoom. The picture is drawn at the zoom too: its drawing code
// works in the picture's pixels at 100% through a painter scaled by the factor, so that lines and
// text stay sharp at every zoom.
class PictureWindow : public DeviceWindow {
    Q_OBJECT
public:
    PictureWindow(QWidget* parent, const QString& caption, QSize client, QColor background, QSize pictureSize,
                  int helpTopic);

    // At the device pixel ratio of the window's screen; its size in the window's pixels is pictureSize
    // at the zoom.
    [[nodiscard]] const QImage& picture() const { return picture_; }

    void setZoom(int percent) override; // the layout and the picture drawn afresh at the percent
    // The window's background: the picture's background colour, or the application palette's window
    // colour (inherited, so that a later palette reaches it too).
    void setSurround(Surround surround) override;

protected:
    QImage picture_;
    // The whole picture from the model, as the window's static paint draws it.
    virtual void paintPicture(QPainter& p) = 0;
    // The picture drawn afresh from the model, at the zoom and the device pixel ratio of the window's
    // screen: at the end of the constructor, at a new zoom, and whenever the window comes to a screen
    // of another ratio.
    void renderPicture();
    // Draws a change into the kept picture, in the picture's pixels at 100%.
    void drawOnPicture(const std::function<void(QPainter& p)>& draw);
    // A point of the client area in the picture's pixels at 100%.
    [[nodiscard]] QPointF unzoomed(QPointF at) const;
    // The 8-bit readout of the last byte written: "00000000" in bold "Courier New" 13 pixels,
    // yellow, 64 by 16 pixels at the given place.
    QLabel* addReadout(const QString& name, QPoint at, const QString& background = QStringLiteral("transparent"));
    // A control over the picture, with its place and font in the layout.
    void place(QWidget* control, QRect at, const QFont& font);
    void layOut(); // the client size and every control's place and font
    void paintEvent(QPaintEvent* event) override;

private:
    QSize client_, pictureSize_;
    QColor background_;
    ZoomLayout layout_;
    [[nodiscard]] QSize zoomedPictureSize() const { return Zoomed(pictureSize_, zoom_); }
    void scaleToZoom(QPainter& p) const;
};

} // namespace ferrule
