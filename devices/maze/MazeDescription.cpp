/*
 * Builds the sentence afresh from the head's current position, ignoring trail and readout.
 */
#include "devices/maze/MazeDescription.h"

namespace ferrule {

std::string describe(const MazeModel& model) {
    return "Snake head at x " + std::to_string(model.snakeX) + ", y " + std::to_string(model.snakeY) + ".";
}

} // namespace ferrule
