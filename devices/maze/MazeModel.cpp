#include "devices/maze/MazeModel.h"

#include <cstdint>

namespace ferrule {

long MazeModel::Slot(int x, int y) {
    if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return -1;
    return static_cast<long>(y - kMinY) * (kMaxX - kMinX + 1) + (x - kMinX);
}

MazeModel::MazeModel() : latest_(kFieldPositions, 0) {
    trail_.reserve(kTrailCapacity);
    lastWalk_.reserve(kMaxWalk);
    reset();
}

void MazeModel::drawHead() {
    lastWalk_.push_back({snakeX, snakeY});
    const long slot = Slot(snakeX, snakeY);
    if (slot >= 0) {
        const auto s = static_cast<size_t>(slot);
        if (recording_ && !recording_->trailKept) recording_->latest.emplace_back(static_cast<uint32_t>(s), latest_[s]);
        latest_[s] = static_cast<uint16_t>(trail_.size());
    }
    trail_.push_back({snakeX, snakeY});
    if (trail_.size() >= kTrailCapacity) {
        keepTrail();
        compactTrail();
    }
}

// The trail before this write is the part of it below the length the write began with: a walk
// only appends.
void MazeModel::keepTrail() {
    if (recording_ == nullptr || recording_->trailKept) return;
    recording_->trailKept = true;
    recording_->trail.assign(trail_.begin(), trail_.begin() + static_cast<long>(recording_->trailSize));
    recording_->latest.clear();
}

bool MazeModel::isLatestDrawing(size_t index) const {
    const HeadPos h = trail_[index];
    const long slot = Slot(h.x, h.y);
    return slot < 0 || latest_[static_cast<size_t>(slot)] == index;
}

// A program that keeps steering the head over the same corridors would otherwise grow the trail
// without end. All head circles look the same, so a later circle covers every pixel of an earlier
// one at the same place: keeping only the last drawing of each position, in order, paints exactly
// the same picture. Every entry of the trail has its position's latest index in latest_, so an
// entry is the latest drawing of its place exactly when latest_ names its own index. The kept
// entries move down in order and latest_ follows them; nothing is allocated. (A head outside the
// field can only be placed there from outside the model; such entries are not kept.)
void MazeModel::compactTrail() {
    size_t kept = 0;
    for (size_t i = 0; i < trail_.size(); ++i) {
        const HeadPos h = trail_[i];
        const long slot = Slot(h.x, h.y);
        if (slot < 0 || latest_[static_cast<size_t>(slot)] != i) continue;
        latest_[static_cast<size_t>(slot)] = static_cast<uint16_t>(kept);
        trail_[kept++] = h;
    }
    trail_.resize(kept);
}

void MazeModel::reset() {
    keepTrail();
    snakeX = 20;
    snakeY = 20;
    // latest_ needs no clearing: the positions drawn from now on get their indexes as they are drawn.
    trail_.clear();
    lastWalk_.clear();
    drawHead();
    lastWalk_.clear();
    readoutOnYellow_ = false;
    readout_ = " 0    0    0    0   0 0 0 0";
    ++resetCount_;
}

void MazeModel::restart() {
    recording_ = nullptr;
    resetCount_ = 0;
    reset();
}

bool MazeModel::write(uint8_t b, Undo* undo) {
    if (undo) {
        *undo = Undo{snakeX, snakeY, readout_, readoutOnYellow_, resetCount_, lastWalk_, trail_.size(), false, {}, {}};
        recording_ = undo;
    }
    const bool inField = walk(b);
    recording_ = nullptr;
    return inField;
}

void MazeModel::undo(const Undo& undo) {
    if (undo.trailKept) {
        // The trail as it was, into the room reserved for it; every position's latest drawing is
        // then found again from the trail itself (positions not on it are never looked up).
        trail_.assign(undo.trail.begin(), undo.trail.end());
        for (size_t i = 0; i < trail_.size(); ++i) {
            const long slot = Slot(trail_[i].x, trail_[i].y);
            if (slot >= 0) latest_[static_cast<size_t>(slot)] = static_cast<uint16_t>(i);
        }
    } else {
        for (auto it = undo.latest.rbegin(); it != undo.latest.rend(); ++it) latest_[it->first] = it->second;
        trail_.resize(undo.trailSize);
    }
    snakeX = undo.snakeX;
    snakeY = undo.snakeY;
    readout_ = undo.readout;
    readoutOnYellow_ = undo.readoutOnYellow;
    resetCount_ = undo.resetCount;
    lastWalk_.assign(undo.lastWalk.begin(), undo.lastWalk.end());
}

bool MazeModel::walk(uint8_t b) {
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
    if (b == 0xFF) reset();
    readout_ = text;
    readoutOnYellow_ = true; // written with the fill colour of the last head drawing

    lastWalk_.clear();
    const int d = b & 0x0F;
    const int dir = b >> 4;
    // Walk one pixel at a time; the first position of the walk is the current one.
    switch (dir) {
    case 0x8: // up
        for (int p = snakeY, end = snakeY - d; p >= end; --p) {
            if (p < 7) {
                snakeY = 7;
                return false;
            }
            snakeY = static_cast<int16_t>(p);
            drawHead();
        }
        break;
    case 0x4: // down
        for (int p = snakeY, end = snakeY + d; p <= end; ++p) {
            if (p > 194) {
                snakeY = 194;
                return false;
            }
            snakeY = static_cast<int16_t>(p);
            drawHead();
        }
        break;
    case 0x2: // left
        for (int p = snakeX, end = snakeX - d; p >= end; --p) {
            if (p < 7) {
                snakeX = 7;
                return false;
            }
            snakeX = static_cast<int16_t>(p);
            drawHead();
        }
        break;
    case 0x1: // right
        for (int p = snakeX, end = snakeX + d; p <= end; ++p) {
            if (p > 193) {
                snakeX = 193;
                return false;
            }
            snakeX = static_cast<int16_t>(p);
            drawHead();
        }
        break;
    default: break; // no direction, or more than one: nothing moves
    }
    return true;
}

} // namespace ferrule
