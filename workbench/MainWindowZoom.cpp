// The main window at a zoom, and the zoom of every other window of the program: each applies the
// factor to its own layout at 100%. The main window grows or shrinks from its top left corner; the
// other windows' places scale about that corner, so that the gaps between the windows grow with
// them; every window is then kept inside its screen.

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "devices/common/DeviceWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "settings/WindowPlacement.h"
#include "settings/ZoomPlacement.h"
#include "workbench/AboutBox.h"
#include "workbench/Glyphs.h"
#include "workbench/HelpViewer.h"
#include "workbench/LabResultsWindow.h"
#include "workbench/MainWindow.h"
#include "workbench/WindowSettings.h"
#include "workbench/Zoom.h"

namespace ferrule {

namespace {

constexpr int kPanelTopHeight = 92; // at 100%

WindowPlace AvailableOf(const QWidget* w) {
    const QScreen* s = w->screen();
    if (!s) return {};
    const QRect a = s->availableGeometry();
    return {a.top(), a.left(), a.width(), a.height()};
}

// Moves and, when larger than its screen, shrinks a window to the frame place given.
void PlaceFrame(QWidget* w, const WindowPlace& now, const WindowPlace& place) {
    if (place.width != now.width || place.height != now.height) {
        const QSize extra(now.width - w->width(), now.height - w->height());
        w->resize(QSize(place.width, place.height) - extra);
    }
    if (place.left != now.left || place.top != now.top) w->move(place.left, place.top);
}

} // namespace

int MainWindow::largestFittingZoom() const {
    const WindowPlace screen = AvailableOf(this);
    if (screen.width <= 0) return kMaxZoomPercent;
    const WindowPlace frame = FramePlace(this);
    const int percent = layout_.percent();
    return LargestFittingZoom({Unzoomed(frame.width, percent), Unzoomed(frame.height, percent)}, screen);
}

std::vector<QWidget*> MainWindow::zoomedWindows() const {
    std::vector<QWidget*> windows{const_cast<MainWindow*>(this), windows_->keyboard(), windows_->memory()};
    for (const DeviceWindowRow& row : kDeviceWindows) windows.push_back(windows_->window(row.id));
    for (QWidget* w : {static_cast<QWidget*>(aboutBox_), help_->window(), static_cast<QWidget*>(labResults_)})
        windows.push_back(w);
    std::erase(windows, nullptr);
    return windows;
}

void MainWindow::applyZoom(int percent) {
    const std::vector<QWidget*> windows = zoomedWindows();
    std::vector<WindowPlace> before;
    for (const QWidget* w : windows) before.push_back(FramePlace(w));

    const int old = layout_.percent();
    zoomOwnLayout(percent);
    windows_->setZoom(percent);
    aboutBox_->setZoom(percent);
    help_->setZoom(percent);
    labResults_->setZoom(percent);

    // The main window keeps its top left corner, the others scale their distances from it; each
    // then stays inside its screen (moved in, and no larger than it). A window manager that moved a
    // grown window elsewhere is undone.
    const WindowPlace corner = before[0];
    for (size_t i = 0; i < windows.size(); ++i) {
        QWidget* w = windows[i];
        const WindowPlace now = FramePlace(w);
        WindowPlace place = i == 0 ? corner : ScaledAbout(before[i], corner.left, corner.top, old, percent);
        place.width = now.width;
        place.height = now.height;
        if (w->isVisible()) place = InsideScreen(place, AvailableOf(w));
        if (place.left == now.left && place.top == now.top && place.width == now.width && place.height == now.height)
            continue;
        PlaceFrame(w, now, place);
        // The RAM window keeps its place in its view's placement.
        if (w == windows_->memory()) windows_->memory()->saveBoundsAndRepaint();
    }
    zoom_->updateActions();
}

void MainWindow::zoomOwnLayout(int percent) {
    const int old = layout_.percent();
    setFont(Zoomed(CourierFont(13), percent));
    layout_.apply(percent);
    ui_.panelTop->setFixedHeight(ZoomedEdge(kPanelTopHeight, percent));
    for (QFrame* bevel : {ui_.bevel1, ui_.bevel2}) bevel->setLineWidth(qMax(1, ZoomedEdge(1, percent)));

    // The pictures drawn afresh at the size they are shown.
    const QSize side(ButtonPictureSide(percent), ButtonPictureSide(percent));
    ui_.fileOpenButton->setIcon(FileGlyph(Glyph::FileOpen, percent));
    ui_.fileSaveButton->setIcon(FileGlyph(Glyph::FileSave, percent));
    ui_.fileNewButton->setIcon(FileGlyph(Glyph::FileNew, percent));
    for (const DeviceWindowRow& row : kDeviceWindows)
        ui_.deviceButtons[static_cast<size_t>(row.id)]->setIcon(ButtonIcon(row.paintButton, percent));
    for (QToolButton* b : {ui_.fileOpenButton, ui_.fileSaveButton, ui_.fileNewButton}) b->setIconSize(side);
    for (QToolButton* b : ui_.deviceButtons) b->setIconSize(side);
    panelResized();

    // The outer size scales (as the settings keep it at 100%), from the top left corner.
    ResizeToZoom(this, old, percent);
}

} // namespace ferrule
