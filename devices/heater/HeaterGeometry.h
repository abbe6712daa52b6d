#pragma once
// The heater's picture as data, 200 x 200 pixels: the heater's box with its fins and lamp, the
// thermometer's tube, bulb and scale, the thermostat's marker, the terminals and the readouts. The
// Qt window and the web page both draw from it; the column's top is the model's mercuryTopY.

#include <array>

#include "devices/common/Rgb.h"

namespace ferrule::heater {

struct Box {
    int left, top, width, height;
};

inline constexpr int kWidth = 200, kHeight = 200;
inline constexpr Rgb kRoom{0, 128, 128};
inline constexpr Rgb kWire{230, 230, 210};
inline constexpr int kTerminalY = 140;
inline constexpr int kMsbTerminalX = 62; // bit k's terminal is 8 * (7 - k) further right
inline constexpr Box kMsbLabel{22, kTerminalY - 8, 34, 12}, kLsbLabel{124, kTerminalY - 8, 34, 12};
inline constexpr Box kPortLabel{6, 4, 100, 16};

// The heater: a grey box with fins above it, its name above them and its on/off lamp inside.
inline constexpr Box kHeaterBox{18, 84, 82, 31};
inline constexpr Rgb kHeaterBoxFill{192, 192, 192}, kHeaterBoxEdge{60, 60, 60}, kFin{150, 150, 150};
inline constexpr int kFinFirstX = 24, kFinLastX = 94, kFinStep = 7, kFinTop = 76, kFinBottom = 83;
inline constexpr Box kHeaterName{18, 60, 82, 14};
inline constexpr Box kLamp{25, 92, 67, 16};
inline constexpr int kHeaterWireTop = 115; // the wire from the box down to the MSB terminal

// The thermometer: a rounded tube, the bulb, the column at x 169..170 and a scale mark every 10
// degrees (y = 150 - 3 * degrees), labelled at 40, 20 and 0.
inline constexpr int kTubeLeft = 165, kTubeRight = 175, kTubeTop = 24, kTubeHeight = 132;
inline constexpr int kColumnX = 170, kColumnTop = 30, kColumnBottom = 150;
inline constexpr int kBulbY = 160, kBulbRadius = 8;
inline constexpr Rgb kTubeEdge{40, 40, 40};
[[nodiscard]] constexpr int ScaleY(int degrees) { return 150 - 3 * degrees; }
struct ScaleLabel {
    int degrees;
    const char* text;
};
inline constexpr std::array<ScaleLabel, 3> kScaleLabels{{{40, "40C"}, {20, "20C"}, {0, "0C"}}};

// The thermostat's marker on the tube at its set point, wired to the LSB terminal.
inline constexpr int kThermostatDegrees = 22;
inline constexpr int kThermostatY = ScaleY(kThermostatDegrees) - 1;

// The readouts: the port byte in yellow, the temperature's text in black on white.
inline constexpr Box kReadout{59, 144, 64, 16};
inline constexpr int kTemperatureX = 80, kTemperatureY = 172;

[[nodiscard]] constexpr int TerminalX(int bit) { return kMsbTerminalX + 8 * (7 - bit); }

} // namespace ferrule::heater
