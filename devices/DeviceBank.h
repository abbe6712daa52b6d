#pragma once
// The GUI-free models of the port devices. The machine drives them; their windows draw them.

#include "devices/HeaterModel.h"
#include "devices/MazeModel.h"
#include "devices/SevenSegModel.h"
#include "devices/StepperModel.h"
#include "devices/TrafficLightsModel.h"

namespace ferrule {

struct DeviceBank {
    TrafficLightsModel lights;
    SevenSegModel sevenSeg;
    HeaterModel heater;
    MazeModel maze;
    StepperModel stepper;
};

} // namespace ferrule
