#pragma once
// The devices the machine drives, and the one table that says what the rest of the program knows of
// each: its port, its section in the settings file and its line in the batch tool's report. The
// device windows have a table of their own with the same ids (devices/windows/DeviceWindows.h).

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "devices/heater/HeaterModel.h"
#include "devices/maze/MazeModel.h"
#include "devices/seven_segment/SevenSegmentModel.h"
#include "devices/stepper/StepperModel.h"
#include "devices/traffic_lights/TrafficLightsModel.h"

namespace ferrule {

// Every device with a window, in the order of the settings file's sections, which is also the
// order in which the one-at-a-time option closes their windows.
enum class DeviceId : uint8_t { Vdu, TrafficLights, SevenSegment, Stepper, Maze, Heater };
inline constexpr int kDeviceCount = 6;

// The models of the port devices. The VDU has none: it shows the screen memory C0..FF.
struct DeviceBank {
    TrafficLightsModel trafficLights;
    SevenSegmentModel sevenSegment;
    HeaterModel heater;
    MazeModel maze;
    StepperModel stepper;
};

// What undoing one OUT needs: the written device's state before it, in the model's own terms.
using DeviceUndo = std::variant<std::monostate, TrafficLightsModel::Undo, SevenSegmentModel::Undo, HeaterModel::Undo,
                                MazeModel::Undo, StepperModel::Undo>;

// What writing a byte to a device's port did beyond the device itself.
struct PortWrite {
    bool endsRun = false; // the run ends after this instruction (the snake at the field's edge)
    bool beep = false;    // the system's warning beep (a stepper pattern no rotor position answers)
};

struct DeviceModelRow {
    DeviceId id;
    int port;                    // the port OUT writes to; 0 for none
    const char* settingsSection; // the device window's section in the settings file
    bool settingsWithSize;       // the section keeps Width and Height besides Top and Left
    // OUT; null without a port. With undo, the device's state before the byte is kept there.
    PortWrite (*write)(DeviceBank& bank, uint8_t byte, DeviceUndo* undo);
    void (*undo)(DeviceBank& bank, const DeviceUndo& undo);     // takes back the last write; null without a port
    int (*read)(const DeviceBank& bank);                        // IN; null: the port answers nothing
    void (*describe)(const DeviceBank& bank, std::string& out); // the batch tool's line; null: none
};

extern const std::array<DeviceModelRow, kDeviceCount> kDeviceModels;

[[nodiscard]] const DeviceModelRow& DeviceModel(DeviceId id);
// The device on a port, null for a port without one (00, 06..0F).
[[nodiscard]] const DeviceModelRow* DeviceOnPort(int port);

} // namespace ferrule
