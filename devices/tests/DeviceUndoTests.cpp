// Undoing OUT: each device model gives back exactly the state before a write, one write at a time
// from the last, and writing the same bytes again gives the same states. The maze is checked across
// resets and across the compaction of its trail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "devices/DeviceModels.h"

using namespace ferrule;

namespace {

// Everything a model shows, as one comparable text.
std::string Describe(const TrafficLightsModel& m) {
    return std::to_string(m.written()) + " " + std::to_string(m.lastByte()) + " " + m.readout();
}
std::string Describe(const SevenSegmentModel& m) {
    return std::to_string(m.leftPattern) + " " + std::to_string(m.rightPattern) + " " + std::to_string(m.drawn()) +
           " " + m.readout();
}
std::string Describe(const HeaterModel& m) {
    return std::to_string(m.heaterOn) + " [" + m.onOffText() + "] " + m.readout() + " " + std::to_string(m.temperature);
}
std::string Describe(const StepperModel& m) {
    return std::to_string(m.rotorState) + " " + std::to_string(m.written()) + " " + std::to_string(m.lastByte()) + " " +
           std::to_string(m.previousState());
}

// The maze with its trail folded into a hash: the whole trail at one length in 16 (and whenever
// it is short), only its last 64 entries otherwise, which keeps a long test fast: a walk only
// appends, so a wrong entry further down shows at the next whole hash.
std::string Describe(const MazeModel& m) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int v) { h = (h ^ static_cast<uint64_t>(static_cast<uint32_t>(v))) * 1099511628211ull; };
    const std::vector<HeadPos>& trail = m.trail();
    const bool whole = trail.size() % 256 < 16 || trail.size() <= 64;
    for (size_t i = whole ? 0 : trail.size() - 64; i < trail.size(); ++i) mix(trail[i].x), mix(trail[i].y);
    std::string walk;
    for (const HeadPos& p : m.lastWalk()) walk += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    return std::to_string(m.snakeX) + " " + std::to_string(m.snakeY) + " " + m.readout() + " " +
           std::to_string(m.readoutOnYellow()) + " " + std::to_string(m.resetCount()) + " " +
           std::to_string(m.trail().size()) + " " + std::to_string(h) + " " + walk;
}

// Writes every byte keeping its undo, undoes them all from the last, then writes them again.
template <typename Model>
void CheckUndo(const std::vector<uint8_t>& bytes) {
    Model model;
    std::vector<std::string> states{Describe(model)};
    std::vector<typename Model::Undo> undos(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        model.write(bytes[i], &undos[i]);
        states.push_back(Describe(model));
    }
    for (size_t i = bytes.size(); i-- > 0;) {
        model.undo(undos[i]);
        ASSERT_EQ(Describe(model), states[i]) << "after undoing write " << i;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        model.write(bytes[i]);
        ASSERT_EQ(Describe(model), states[i + 1]) << "writing " << i << " again";
    }
}

TEST(DeviceUndo, TrafficLightsGoBackToUnwritten) { CheckUndo<TrafficLightsModel>({0x84, 0x00, 0xFC, 0x84}); }

TEST(DeviceUndo, SevenSegmentKeepsBothPatterns) { CheckUndo<SevenSegmentModel>({0xFA, 0x0B, 0x00, 0x01, 0xFA}); }

TEST(DeviceUndo, HeaterSwitchAndTextsButNotTheTemperature) {
    CheckUndo<HeaterModel>({0x80, 0x00, 0x80, 0x01});
    // The temperature keeps what the timer made of it since the write.
    HeaterModel heater;
    HeaterModel::Undo undo;
    heater.write(0x80, &undo);
    for (int i = 0; i < 5; ++i) heater.tick();
    const double warmed = heater.temperature;
    heater.undo(undo);
    EXPECT_FALSE(heater.heaterOn);
    EXPECT_EQ(heater.onOffText(), "");
    EXPECT_EQ(heater.temperature, warmed);
}

TEST(DeviceUndo, StepperRotorAndPreviousState) {
    // Moves, a pattern too far to move to, one no position answers, and back.
    CheckUndo<StepperModel>({0x03, 0x02, 0x08, 0x05, 0x06, 0x01});
}

TEST(DeviceUndo, MazeWalksResetsAndTheEdge) {
    // Right 10, down 15, a reset, up past the edge, no direction, two directions, left 5.
    CheckUndo<MazeModel>({0x1A, 0x4F, 0xFF, 0x8F, 0x8F, 0x05, 0x33, 0x25, 0xFF, 0xFF});
}

// A random walk of the snake, long enough for the trail to fill and be compacted.
std::vector<uint8_t> RandomWalk(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes;
    const uint8_t directions[4] = {0x80, 0x40, 0x20, 0x10};
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(directions[random() % 4] | (8 + random() % 8)));
    return bytes;
}

// Undo must give back the trail before each compaction exactly.
TEST(DeviceUndo, MazeTrailAcrossCompactions) {
    const std::vector<uint8_t> bytes = RandomWalk(7, 14000);
    MazeModel probe;
    size_t compactions = 0;
    for (uint8_t b : bytes) {
        const size_t before = probe.trail().size();
        probe.write(b);
        if (probe.trail().size() < before) ++compactions;
    }
    ASSERT_GE(compactions, 2u);
    CheckUndo<MazeModel>(bytes);
}

// After undoing part of a walk, another walk goes on from the state undone to, as if the undone
// writes had never happened: also the index of each position's latest drawing, on which the next
// compaction depends, is as it was.
TEST(DeviceUndo, MazeUndoneWritesLeaveNoTrace) {
    const std::vector<uint8_t> first = RandomWalk(11, 7000);
    const std::vector<uint8_t> other = RandomWalk(12, 7000);
    for (size_t cut : {size_t{100}, size_t{3000}, size_t{5400}}) {
        MazeModel model, reference;
        std::vector<MazeModel::Undo> undos(first.size());
        for (size_t i = 0; i < first.size(); ++i) model.write(first[i], &undos[i]);
        for (size_t i = first.size(); i-- > cut;) model.undo(undos[i]);
        for (size_t i = 0; i < cut; ++i) reference.write(first[i]);
        size_t compactions = 0;
        for (uint8_t b : other) {
            const size_t before = reference.trail().size();
            model.write(b);
            reference.write(b);
            if (reference.trail().size() < before) ++compactions;
        }
        EXPECT_GE(compactions, 1u) << cut;
        EXPECT_EQ(model.trail(), reference.trail()) << "cut at " << cut;
        EXPECT_EQ(Describe(model), Describe(reference)) << "cut at " << cut;
    }
}

// The lab checks restart one bank for every case: each model is then as a new one, and the same
// writes take both the same way (the maze also across the compactions of its trail).
TEST(DeviceBank, ARestartedBankIsAsNew) {
    const std::vector<uint8_t> walk = RandomWalk(5, 14000);
    const std::vector<uint8_t> again = RandomWalk(6, 7000);
    DeviceBank used;
    for (uint8_t b : walk) (void)DeviceOnPort(4)->write(used, b, nullptr);
    for (int port : {1, 2, 3, 5}) (void)DeviceOnPort(port)->write(used, 0x83, nullptr);
    for (int i = 0; i < 30; ++i) DeviceModel(DeviceId::Heater).tick(used);
    used.restart();
    DeviceBank fresh;
    const auto same = [&](const char* when) {
        EXPECT_EQ(Describe(used.model<TrafficLightsModel>()), Describe(fresh.model<TrafficLightsModel>())) << when;
        EXPECT_EQ(Describe(used.model<SevenSegmentModel>()), Describe(fresh.model<SevenSegmentModel>())) << when;
        EXPECT_EQ(Describe(used.model<HeaterModel>()), Describe(fresh.model<HeaterModel>())) << when;
        EXPECT_EQ(Describe(used.model<StepperModel>()), Describe(fresh.model<StepperModel>())) << when;
        EXPECT_EQ(Describe(used.model<MazeModel>()), Describe(fresh.model<MazeModel>())) << when;
        EXPECT_EQ(used.model<MazeModel>().trail(), fresh.model<MazeModel>().trail()) << when;
    };
    same("restarted");
    for (DeviceBank* bank : {&used, &fresh}) {
        for (uint8_t b : again) (void)DeviceOnPort(4)->write(*bank, b, nullptr);
        (void)DeviceOnPort(2)->write(*bank, 0xFB, nullptr);
    }
    same("written again");
}

} // namespace
