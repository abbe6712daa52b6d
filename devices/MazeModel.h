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

    // What the window draws: the head positions since the last reset in drawing order (the trail;
    // a position drawn again keeps only its latest place in the order, which paints the same
    // picture), the positions drawn by the last MoveSnake alone, and the bit readout line.
    [[nodiscard]] const std::vector<HeadPos>& trail() const { return trail_; }
    [[nodiscard]] const std::vector<HeadPos>& lastWalk() const { return lastWalk_; }
    [[nodiscard]] const std::string& readout() const { return readout_; }
    [[nodiscard]] bool readoutOnYellow() const { return readoutOnYellow_; }
    [[nodiscard]] unsigned resetCount() const { return resetCount_; }

private:
    void Draw();          // the head circle at the current position
    void CompactTrail();  // drop earlier drawings of positions drawn again

    std::vector<HeadPos> trail_;
    size_t compactAt_ = kCompactAt;
    static constexpr size_t kCompactAt = size_t{1} << 16;
    std::vector<HeadPos> lastWalk_;
    std::string readout_ = " 0    0    0    0   0 0 0 0";
    bool readoutOnYellow_ = false;
    unsigned resetCount_ = 0;
};

} // namespace ferrule
