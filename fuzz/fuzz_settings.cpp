// Feeds arbitrary settings-file text to the settings reader, and the places it reads to the placing
// of windows on a screen.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/Settings.h"
#include "settings/WindowPlacement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The device windows' outer sizes by DeviceId: VDU, traffic lights, seven-segment displays,
    // stepper motor, maze, heater.
    const ferrule::SettingsValues defaults = ferrule::SettingsDefaults(
        {{ferrule::kResizableDeviceSize, {206, 228}, {205, 234}, {206, 247}, {206, 300}, {206, 229}}});
    const auto v = ferrule::ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), defaults);
    // Values are 16-bit quantities: positions signed, intervals unsigned.
    auto outside = [](const ferrule::WindowPlace& p) {
        return p.top < -32768 || p.top > 32767 || p.width < -32768 || p.width > 32767;
    };
    // Every place opens at least partly on the screen, its size kept.
    auto unreachable = [](const ferrule::WindowPlace& p) {
        const ferrule::WindowPlace q = ferrule::OntoScreens(p, {{0, 0, 640, 480}});
        const bool onScreen = q.left < 640 && q.top < 480 && q.left + (q.width > 0 ? q.width : 1) > 0 &&
                              q.top + (q.height > 0 ? q.height : 1) > 0;
        return !onScreen || q.width != p.width || q.height != p.height;
    };
    for (const auto* p : {&v.mainWindow, &v.keybWindow, &v.ramNormal, &v.ramSource})
        if (outside(*p) || unreachable(*p)) __builtin_trap();
    for (const auto& p : v.devices)
        if (outside(p) || unreachable(p)) __builtin_trap();
    if (v.cpuInterval < ferrule::kMinCpuInterval || v.cpuInterval > ferrule::kMaxCpuInterval) __builtin_trap();
    if (v.hwInterval > 65535) __builtin_trap();
    return 0;
}
