// The main window at a zoom, and the zoom of every other window of the program: each applies the
// factor to its own layout at 100% and grows or shrinks from its top left corner, which stays put.

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QWindow>

#include "devices/common/DeviceWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "settings/WindowPlacement.h"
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

} // namespace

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

    zoomOwnLayout(percent);
    windows_->setZoom(percent);
    if (aboutBox_) aboutBox_->setZoom(percent);
    help_->setZoom(percent);
    if (labResults_) labResults_->setZoom(percent);

    // Positions stay where they are: a window grows from its top left corner, also past the edge of
    // its screen, so that its top left corner (and its title bar) stays where the user put it. A
    // window manager that moved a grown window back is undone.
    for (size_t i = 0; i < windows.size(); ++i) {
        QWidget* w = windows[i];
        const WindowPlace now = FramePlace(w);
        if (now.left == before[i].left && now.top == before[i].top) continue;
        w->move(before[i].left, before[i].top);
        // The RAM window keeps its place in its view's placement.
        if (w == windows_->memory()) windows_->memory()->saveBoundsAndRepaint();
    }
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
