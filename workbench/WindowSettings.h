#pragma once
// The settings file's glue: applies what the file holds to every window and timer at the first
// activation, and collects it again when the program closes. The device windows' sections come
// from the device tables.

#include <string>
#include <vector>

#include "settings/Settings.h"

class QWidget;

namespace ferrule {

class DeviceWindows;
class MainWindow;

// A window's frame (its outer place and size) and the parts of the screens that windows may use, as
// the placing maths of WindowPlacement takes them.
[[nodiscard]] WindowPlace FramePlace(const QWidget* w);
[[nodiscard]] std::vector<WindowPlace> AvailableScreens();

class WindowSettings {
public:
    WindowSettings(MainWindow& main, DeviceWindows& windows);

    // Reads the file (its defaults from the windows' present sizes) and applies it.
    void load(const std::string& path);
    [[nodiscard]] SettingsValues current() const;
    [[nodiscard]] WriteResult save(const std::string& path) const;

private:
    [[nodiscard]] SettingsValues defaults() const;
    MainWindow& main_;
    DeviceWindows& windows_;
};

} // namespace ferrule
