#include "workbench/WindowSettings.h"

#include <QTimer>
#include <QWidget>

#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/MainWindow.h"

namespace ferrule {

namespace {

OuterSize OuterOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.width(), frame.height()};
}

WindowPlace PlaceOf(const QWidget* w) {
    const QRect frame = w->frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

// Top and Left place the window's frame; Width and Height are its outer size.
void ApplyPlace(QWidget* w, const WindowPlace& place, bool withSize) {
    if (withSize) {
        const QRect frame = w->frameGeometry();
        const int extraW = frame.width() - w->width();
        const int extraH = frame.height() - w->height();
        w->resize(qMax(1, place.width - extraW), qMax(1, place.height - extraH));
    }
    w->move(place.left, place.top);
}

WindowPlace FromBounds(const WindowBounds& b) { return {b.top, b.left, b.width, b.height}; }

WindowBounds ToBounds(const WindowPlace& p) {
    return {static_cast<int16_t>(p.top), static_cast<int16_t>(p.left), static_cast<int16_t>(p.width),
            static_cast<int16_t>(p.height)};
}

} // namespace

WindowSettings::WindowSettings(MainWindow& main, DeviceWindows& windows) : main_(main), windows_(windows) {}

SettingsValues WindowSettings::defaults() const {
    std::array<OuterSize, kDeviceCount> sizes{};
    for (const DeviceModelRow& row : kDeviceModels)
        sizes[static_cast<size_t>(row.id)] =
            row.settingsWithSize ? kResizableDeviceSize : OuterOf(windows_.window(row.id));
    return SettingsDefaults(sizes);
}

void WindowSettings::load(const std::string& path) {
    const SettingsValues s = ReadSettingsFile(path, defaults());

    ApplyPlace(&main_, s.mainWindow, true);
    ApplyPlace(windows_.keyboard(), s.keybWindow, true);
    MemoryWindow* memory = windows_.memory();
    memory->applyBounds(ToBounds(s.ramNormal));
    memory->normalBounds = memory->currentBounds();
    memory->sourceBounds = ToBounds(s.ramSource);
    for (const DeviceModelRow& row : kDeviceModels)
        ApplyPlace(windows_.window(row.id), s.devices[static_cast<size_t>(row.id)], row.settingsWithSize);

    main_.setCpuInterval(static_cast<int>(s.cpuInterval));
    main_.setOneWindowAtATime(s.oneWindowAtATime);
    main_.setPrintPause(s.printPause);
    main_.setHardwareInterval(static_cast<int>(s.hwInterval));
    main_.setLineNumbers(s.lineNumbers);
    main_.setSyntaxColouring(s.syntaxColouring);
}

SettingsValues WindowSettings::current() const {
    SettingsValues s;
    s.mainWindow = PlaceOf(&main_);
    s.keybWindow = PlaceOf(windows_.keyboard());
    s.ramNormal = FromBounds(windows_.memory()->normalBounds);
    s.ramSource = FromBounds(windows_.memory()->sourceBounds);
    for (const DeviceModelRow& row : kDeviceModels)
        s.devices[static_cast<size_t>(row.id)] = PlaceOf(windows_.window(row.id));
    s.cpuInterval = static_cast<unsigned>(main_.ui().cpuClock->interval());
    s.hwInterval = static_cast<unsigned>(main_.hardwareTimerInterval());
    s.oneWindowAtATime = main_.oneWindowAtATime();
    s.printPause = main_.printPause();
    s.lineNumbers = main_.lineNumbers();
    s.syntaxColouring = main_.syntaxColouring();
    return s;
}

WriteResult WindowSettings::save(const std::string& path) const { return WriteSettingsFile(path, current()); }

} // namespace ferrule
