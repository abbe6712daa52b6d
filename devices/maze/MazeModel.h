#pragma once
// Snake and maze on output port 4.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "devices/common/DeviceTraits.h"

namespace ferrule {

struct HeadPos {
    int x, y;
    friend bool operator==(const HeadPos&, const HeadPos&) = default;
};

class MazeModel {
public:
    MazeModel();

    int16_t snakeX = 20;
    int16_t snakeY = 20;

    // What undoing an OUT 04 needs. A walk only adds to the trail, so the trail's length before it
    // and the index entries it overwrote are enough; a reset (FF) or a compaction rewrites the
    // trail, which is then kept whole as it was.
    struct Undo {
        int16_t snakeX = 0, snakeY = 0;
        std::string readout;
        bool readoutOnYellow = false;
        unsigned resetCount = 0;
        std::vector<HeadPos> lastWalk;
        size_t trailSize = 0;
        bool trailKept = false;
        std::vector<HeadPos> trail;                        // the trail as it was, when trailKept
        std::vector<std::pair<uint32_t, uint16_t>> latest; // (slot, index) overwritten, in order
    };

    void reset();   // the head back at its start, the trail gone
    void restart(); // as a new model, keeping the memory it has
    // OUT 04. Returns false when the head met the field's edge: the run then ends. With undo, what
    // the write changes is kept there.
    bool write(uint8_t b, Undo* undo = nullptr);
    // Puts back the state before the write that filled undo; it must be the last write not undone.
    void undo(const Undo& undo);

    // What the window draws: the head positions since the last reset in drawing order (the trail;
    // a position drawn again keeps only its latest place in the order, which paints the same
    // picture), the positions drawn by the last write alone, and the bit readout line.
    [[nodiscard]] const std::vector<HeadPos>& trail() const { return trail_; }
    // Whether the trail's entry at index is the latest drawing of its position (a head outside the
    // field always is): drawing only those, in order, paints the same picture as the whole trail.
    [[nodiscard]] bool isLatestDrawing(size_t index) const;
    [[nodiscard]] const std::vector<HeadPos>& lastWalk() const { return lastWalk_; }
    [[nodiscard]] const std::string& readout() const { return readout_; }
    [[nodiscard]] bool readoutOnYellow() const { return readoutOnYellow_; }
    [[nodiscard]] unsigned resetCount() const { return resetCount_; }

private:
    void drawHead();     // the head circle at the current position
    void compactTrail(); // drop earlier drawings of positions drawn again, in place
    void keepTrail();    // a write is about to rewrite the trail: keep it for undo
    bool walk(uint8_t b);

    // The head's field: the positions a walk can reach.
    static constexpr int kMinX = 7, kMaxX = 193, kMinY = 7, kMaxY = 194;
    static constexpr size_t kFieldPositions = size_t{kMaxX - kMinX + 1} * size_t{kMaxY - kMinY + 1};
    // The trail's fixed capacity: more than the field has positions, so a compaction always makes room.
    static constexpr size_t kTrailCapacity = size_t{1} << 16;
    static_assert(kFieldPositions < kTrailCapacity);
    static constexpr size_t kMaxWalk = 17; // the current position and up to 15 pixels on, with room to spare
    static long Slot(int x, int y);        // index into latest_, or -1 outside the field

    // Both allocated once, at construction: the memory stays the same however long a program runs.
    std::vector<HeadPos> trail_;
    std::vector<uint16_t> latest_; // by field position: the index in trail_ of its latest drawing
    std::vector<HeadPos> lastWalk_;
    std::string readout_ = " 0    0    0    0   0 0 0 0";
    bool readoutOnYellow_ = false;
    unsigned resetCount_ = 0;
    Undo* recording_ = nullptr; // the undo record of the write under way
};

// What the rest of the program knows of the maze (devices/common/DeviceTraits.h).
struct MazeDevice {
    using Model = MazeModel;
    static constexpr int kPort = 0x04;
    static constexpr const char* kSettingsSection = "Maze";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) { return {!m.write(byte, undo), false}; }
    static void describe(const Model& m, std::string& out) {
        out = "SNAKE " + std::to_string(m.snakeX) + " " + std::to_string(m.snakeY);
    }
    // The head's x and y.
    static constexpr LabKey kLabKey{"snake", LabValueKind::TwoBytes, 3};
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.snakeX == v.numbers[0] && m.snakeY == v.numbers[1]) return {};
        const std::string expected = ", expected " + std::to_string(v.numbers[0]) + " " + std::to_string(v.numbers[1]);
        if (!written) return "snake was never written" + expected;
        return "snake is at " + std::to_string(m.snakeX) + " " + std::to_string(m.snakeY) + expected;
    }
};

} // namespace ferrule
