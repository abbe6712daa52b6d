#include "devices/DeviceModels.h"

#include <cstdio>

namespace ferrule {

namespace {

std::string Hex2(int v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

// The state a write changes, kept before it when undo is asked for.
template <typename Model>
typename Model::Undo* UndoOf(DeviceUndo* undo) {
    return undo ? &undo->emplace<typename Model::Undo>() : nullptr;
}

template <typename Model>
void Undo(Model& model, const DeviceUndo& undo) {
    if (const auto* u = std::get_if<typename Model::Undo>(&undo)) model.undo(*u);
}

} // namespace

const std::array<DeviceModelRow, kDeviceCount> kDeviceModels{{
    {DeviceId::Vdu, 0, "Vdu", true, nullptr, nullptr, nullptr, nullptr},
    {DeviceId::TrafficLights, 0x01, "TLight", false,
     [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
         b.trafficLights.write(byte, UndoOf<TrafficLightsModel>(undo));
         return PortWrite{};
     },
     [](DeviceBank& b, const DeviceUndo& undo) { Undo(b.trafficLights, undo); }, nullptr,
     [](const DeviceBank& b, std::string& out) { out = "LIGHTS " + Hex2(b.trafficLights.lastByte()); }},
    {DeviceId::SevenSegment, 0x02, "SevSeg", false,
     [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
         b.sevenSegment.write(byte, UndoOf<SevenSegmentModel>(undo));
         return PortWrite{};
     },
     [](DeviceBank& b, const DeviceUndo& undo) { Undo(b.sevenSegment, undo); }, nullptr,
     [](const DeviceBank& b, std::string& out) {
         out = "SEVSEG " + Hex2(b.sevenSegment.leftPattern) + " " + Hex2(b.sevenSegment.rightPattern);
     }},
    {DeviceId::Stepper, 0x05, "Stepper", false,
     [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
         return PortWrite{false, !b.stepper.write(byte, UndoOf<StepperModel>(undo))};
     },
     [](DeviceBank& b, const DeviceUndo& undo) { Undo(b.stepper, undo); }, nullptr,
     [](const DeviceBank& b, std::string& out) { out = "STEPPER " + std::to_string(b.stepper.rotorState); }},
    {DeviceId::Maze, 0x04, "Maze", false,
     [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
         return PortWrite{!b.maze.write(byte, UndoOf<MazeModel>(undo)), false};
     },
     [](DeviceBank& b, const DeviceUndo& undo) { Undo(b.maze, undo); }, nullptr,
     [](const DeviceBank& b, std::string& out) {
         out = "SNAKE " + std::to_string(b.maze.snakeX) + " " + std::to_string(b.maze.snakeY);
     }},
    {DeviceId::Heater, 0x03, "Heat", false,
     [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
         b.heater.write(byte, UndoOf<HeaterModel>(undo));
         return PortWrite{};
     },
     [](DeviceBank& b, const DeviceUndo& undo) { Undo(b.heater, undo); },
     [](const DeviceBank& b) { return b.heater.thermostatOn() ? 1 : 0; },
     [](const DeviceBank& b, std::string& out) {
         char buf[32];
         std::snprintf(buf, sizeof buf, "%.2f", b.heater.temperature);
         out = std::string("HEATER ") + (b.heater.heaterOn ? "ON " : "OFF ") + buf;
     }},
}};

const DeviceModelRow& DeviceModel(DeviceId id) { return kDeviceModels[static_cast<size_t>(id)]; }

const DeviceModelRow* DeviceOnPort(int port) {
    if (port <= 0) return nullptr;
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.port == port) return &row;
    return nullptr;
}

} // namespace ferrule
