#include "workbench/WindowSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "devices/common/DeviceWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "settings/WindowPlacement.h"
#include "settings/ZoomPlacement.h"
#include "workbench/MainWindow.h"
#include "workbench/ThemeChoice.h"
#include "workbench/Zoom.h"

namespace ferrule {

namespace {

OuterSize OuterOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.width(), frame.height()};
}

// How the places read are brought onto the screens. In a file of 100% shown at 100%, a place wholly
// off the screens is brought onto the nearest one and a place partly on one stays. With a zoom saved
// or reached, every place is fitted as a zoom step fits it: scaled to the zoom reached about the main
// window's saved corner (a place the file gives from the file's zoom, a default place from 100%),
// then each window inside its screen and no larger than it.
struct StartFit {
    std::vector<WindowPlace> screens;
    int anchorLeft = 0, anchorTop = 0, savedPercent = kMinZoomPercent, percent = kMinZoomPercent;

    [[nodiscard]] WindowPlace operator()(const WindowPlace& place, bool given) const {
        if (savedPercent == kMinZoomPercent && percent == kMinZoomPercent) return OntoScreens(place, screens);
        return FittedAtStart(place, anchorLeft, anchorTop, given ? savedPercent : kMinZoomPercent, percent, screens);
    }
};

// Whether the file gave a window's place: it differs from the default one.
bool Given(const WindowPlace& read, const WindowPlace& byDefault) {
    return read.top != byDefault.top || read.left != byDefault.left;
}

// Top and Left place the window's frame; Width and Height are its outer size. A window of fixed
// size keeps its own, its frame's share guessed from the main window's until it has been framed.
void ApplyPlace(QWidget* w, WindowPlace place, bool withSize, const StartFit& fit, bool given, QSize frameGuess) {
    const QSize extra = FrameExtra(w).isNull() ? frameGuess : FrameExtra(w);
    if (!withSize) {
        const QSize outer = w->size() + extra;
        place.width = outer.width();
        place.height = outer.height();
    }
    const WindowPlace fitted = fit(place, given);
    if (withSize || fitted.width != place.width || fitted.height != place.height) {
        const QRect frame = w->frameGeometry();
        const int extraW = withSize ? frame.width() - w->width() : extra.width();
        const int extraH = withSize ? frame.height() - w->height() : extra.height();
        w->resize(qMax(1, fitted.width - extraW), qMax(1, fitted.height - extraH));
    }
    w->move(fitted.left, fitted.top);
}

// The file keeps sizes at 100%: a size shown at the zoom, divided by it, and back.
WindowPlace ZoomedSize(WindowPlace p, int percent) {
    p.width = ZoomedEdge(p.width, percent);
    p.height = ZoomedEdge(p.height, percent);
    return p;
}

WindowPlace UnzoomedSize(WindowPlace p, int percent) {
    p.width = Unzoomed(p.width, percent);
    p.height = Unzoomed(p.height, percent);
    return p;
}

// The outer size of a fixed window at 100%: its frame's once the window manager has framed it,
// divided by the zoom, else the one it has on a dialog border of the original platform (the default
// of the settings).
WindowPlace FixedFramePlace(const QWidget* w, OuterSize unframed, int percent) {
    WindowPlace place = FramePlace(w);
    if (!FrameExtra(w).isNull()) return UnzoomedSize(place, percent);
    place.width = unframed.width;
    place.height = unframed.height;
    return place;
}

WindowPlace FromBounds(const WindowBounds& b) { return {b.top, b.left, b.width, b.height}; }

WindowBounds ToBounds(const WindowPlace& p) {
    return {static_cast<int16_t>(p.top), static_cast<int16_t>(p.left), static_cast<int16_t>(p.width),
            static_cast<int16_t>(p.height)};
}

} // namespace

WindowPlace FramePlace(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

std::vector<WindowPlace> AvailableScreens() {
    std::vector<WindowPlace> screens;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect r = s->availableGeometry();
        screens.push_back({r.top(), r.left(), r.width(), r.height()});
    }
    return screens;
}

WindowSettings::WindowSettings(MainWindow& main, DeviceWindows& windows) : main_(main), windows_(windows) {}

SettingsValues WindowSettings::defaults() const {
    std::array<OuterSize, kDeviceCount> sizes{};
    for (const DeviceModelRow& row : kDeviceModels)
        sizes[static_cast<size_t>(row.id)] =
            row.settingsWithSize ? kResizableDeviceSize : OuterOf(windows_.window(row.id));
    return SettingsDefaults(sizes);
}

void WindowSettings::load(const std::string& path) {
    const SettingsValues byDefault = defaults();
    const SettingsValues s = ReadSettingsFile(path, byDefault);
    const std::vector<WindowPlace> screens = AvailableScreens();
    const QSize frameGuess = FrameExtra(&main_);

    // Every window's layout at the zoom first; the sizes read are then shown times the zoom. The
    // zoom goes as far as the main window at its size read fits its screen.
    if (main_.zoom().percent() == kMinZoomPercent && s.mainWindow.width > frameGuess.width() &&
        s.mainWindow.height > frameGuess.height())
        main_.resize(QSize(s.mainWindow.width, s.mainWindow.height) - frameGuess);
    main_.zoom().setPercent(s.zoomPercent);
    const int zoom = main_.zoom().percent();
    const StartFit fit{screens, s.mainWindow.left, s.mainWindow.top, s.zoomPercent, zoom};
    ApplyPlace(&main_, ZoomedSize(s.mainWindow, zoom), true, fit, true, frameGuess);
    // The keyboard window keeps its fixed size whatever the file says.
    ApplyPlace(windows_.keyboard(), s.keybWindow, false, fit, Given(s.keybWindow, byDefault.keybWindow), frameGuess);
    MemoryWindow* memory = windows_.memory();
    memory->applyBounds(ToBounds(fit(ZoomedSize(s.ramNormal, zoom), Given(s.ramNormal, byDefault.ramNormal))));
    memory->normalBounds = memory->currentBounds();
    memory->sourceBounds = ToBounds(fit(ZoomedSize(s.ramSource, zoom), Given(s.ramSource, byDefault.ramSource)));
    for (const DeviceModelRow& row : kDeviceModels) {
        const size_t i = static_cast<size_t>(row.id);
        ApplyPlace(windows_.window(row.id), ZoomedSize(s.devices[i], zoom), row.settingsWithSize, fit,
                   Given(s.devices[i], byDefault.devices[i]), frameGuess);
    }

    main_.setCpuInterval(static_cast<int>(s.cpuInterval));
    main_.setOneWindowAtATime(s.oneWindowAtATime);
    main_.setPrintPause(s.printPause);
    main_.setHardwareInterval(static_cast<int>(s.hwInterval));
    main_.setLineNumbers(s.lineNumbers);
    main_.setSyntaxColouring(s.syntaxColouring);
    main_.setLabFile(QFile::decodeName(s.lastLabFile.c_str()));
    main_.themeChoice().setTheme(ThemeFromKey(s.theme));
}

SettingsValues WindowSettings::current() const {
    SettingsValues s;
    // Places as they stand; sizes at 100%.
    const int zoom = main_.zoom().percent();
    s.zoomPercent = zoom;
    s.mainWindow = UnzoomedSize(FramePlace(&main_), zoom);
    const WindowPlace keyboardDefault = SettingsValues().keybWindow;
    s.keybWindow = FixedFramePlace(windows_.keyboard(), {keyboardDefault.width, keyboardDefault.height}, zoom);
    s.ramNormal = UnzoomedSize(FromBounds(windows_.memory()->normalBounds), zoom);
    s.ramSource = UnzoomedSize(FromBounds(windows_.memory()->sourceBounds), zoom);
    for (const DeviceModelRow& row : kDeviceModels)
        s.devices[static_cast<size_t>(row.id)] = UnzoomedSize(FramePlace(windows_.window(row.id)), zoom);
    s.cpuInterval = static_cast<unsigned>(main_.ui().cpuClock->interval());
    s.hwInterval = static_cast<unsigned>(main_.hardwareTimerInterval());
    s.oneWindowAtATime = main_.oneWindowAtATime();
    s.printPause = main_.printPause();
    s.lineNumbers = main_.lineNumbers();
    s.syntaxColouring = main_.syntaxColouring();
    s.lastLabFile = QFile::encodeName(main_.labFile()).toStdString();
    s.theme = ThemeKey(main_.themeChoice().theme());
    return s;
}

WriteResult WindowSettings::save(const std::string& path) const { return WriteSettingsFile(path, current()); }

} // namespace ferrule
