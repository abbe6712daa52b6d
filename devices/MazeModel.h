#pragma once
// Snake and maze on output port 4.

#include <cstdint>
#include <string>
#include <vector>

namespace ferrule {

struct HeadPos {
    int x, y;
};

class MazeModel {
public:
    MazeModel() { ResetMaze(); }

    int16_t snakeX = 20;
    int16_t snakeY = 20;

    void ResetMaze();
    // OUT 04. Returns false when the head met the field's edge: the caller then clears running.
    bool MoveSnake(uint8_t b);

    // What the window draws: every head position since the last reset (the trail, in order),
    // the positions drawn by the last MoveSnake alone, and the bit readout line.
    [[nodiscard]] const std::vector<HeadPos>& trail() const { return trail_; }
    [[nodiscard]] const std::vector<HeadPos>& lastWalk() const { return lastWalk_; }
    [[nodiscard]] const std::string& readout() const { return readout_; }
    [[nodiscard]] bool readoutOnYellow() const { return readoutOnYellow_; }
    [[nodiscard]] unsigned resetCount() const { return resetCount_; }

private:
    std::vector<HeadPos> trail_;
    std::vector<HeadPos> lastWalk_;
    std::string readout_ = " 0    0    0    0   0 0 0 0";
    bool readoutOnYellow_ = false;
    unsigned resetCount_ = 0;
};

} // namespace ferrule
