#include "devices/MazeModel.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace ferrule {

void MazeModel::Draw() {
    lastWalk_.push_back({snakeX, snakeY});
    trail_.push_back({snakeX, snakeY});
    if (trail_.size() >= compactAt_) CompactTrail();
}

// A program that keeps steering the head over the same corridors would otherwise grow the trail
// without end. All head circles look the same, so a later circle covers every pixel of an earlier
// one at the same place: keeping only the last drawing of each position, in order, paints exactly
// the same picture.
void MazeModel::CompactTrail() {
    std::unordered_set<uint32_t> seen;
    seen.reserve(trail_.size());
    std::vector<HeadPos> kept;
    kept.reserve(trail_.size());
    for (auto it = trail_.rbegin(); it != trail_.rend(); ++it) {
        const uint32_t key = (static_cast<uint32_t>(static_cast<uint16_t>(it->x)) << 16) |
                             static_cast<uint16_t>(it->y);
        if (seen.insert(key).second) kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    trail_ = std::move(kept);
    compactAt_ = std::max(kCompactAt, 2 * trail_.size());
}

void MazeModel::ResetMaze() {
    snakeX = 20;
    snakeY = 20;
    trail_.clear();
    trail_.push_back({snakeX, snakeY});
    compactAt_ = kCompactAt;
    lastWalk_.clear();
    readoutOnYellow_ = false;
    readout_ = " 0    0    0    0   0 0 0 0";
    ++resetCount_;
}

bool MazeModel::MoveSnake(uint8_t b) {
    auto bit = [b](int k) { return (b >> k) & 1 ? '1' : '0'; };
    std::string text;
    text += ' ';
    text += bit(7);
    text += "    ";
    text += bit(6);
    text += "    ";
    text += bit(5);
    text += "    ";
    text += bit(4);
    text += "   ";
    text += bit(3);
    text += ' ';
    text += bit(2);
    text += ' ';
    text += bit(1);
    text += ' ';
    text += bit(0);
    if (b == 0xFF) ResetMaze();
    readout_ = text;
    readoutOnYellow_ = true; // written with the fill colour of the last head drawing

    lastWalk_.clear();
    const int d = b & 0x0F;
    const int dir = b >> 4;
    // Walk one pixel at a time; the first position of the walk is the current one.
    switch (dir) {
    case 0x8: // up
        for (int p = snakeY, end = snakeY - d; p >= end; --p) {
            if (p < 7) { snakeY = 7; return false; }
            snakeY = static_cast<int16_t>(p);
            Draw();
        }
        break;
    case 0x4: // down
        for (int p = snakeY, end = snakeY + d; p <= end; ++p) {
            if (p > 194) { snakeY = 194; return false; }
            snakeY = static_cast<int16_t>(p);
            Draw();
        }
        break;
    case 0x2: // left
        for (int p = snakeX, end = snakeX - d; p >= end; --p) {
            if (p < 7) { snakeX = 7; return false; }
            snakeX = static_cast<int16_t>(p);
            Draw();
        }
        break;
    case 0x1: // right
        for (int p = snakeX, end = snakeX + d; p <= end; ++p) {
            if (p > 193) { snakeX = 193; return false; }
            snakeX = static_cast<int16_t>(p);
            Draw();
        }
        break;
    default: break; // no direction, or more than one: nothing moves
    }
    return true;
}

} // namespace ferrule
