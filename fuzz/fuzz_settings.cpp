// Feeds arbitrary settings-file text to the settings reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workbench/Settings.h"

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
    for (const auto* p : {&v.mainWindow, &v.keybWindow, &v.ramNormal, &v.ramSource})
        if (outside(*p)) __builtin_trap();
    for (const auto& p : v.devices)
        if (outside(p)) __builtin_trap();
    if (v.cpuInterval > 65535 || v.hwInterval > 65535) __builtin_trap();
    return 0;
}
