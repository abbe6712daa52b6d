// The GUI-free device models: heater and thermostat, snake and maze, stepper motor, seven-segment
// displays and traffic lights, and the table that puts them on their ports.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "devices/DeviceModels.h"
#include "devices/heater/HeaterModel.h"
#include "devices/maze/MazeModel.h"
#include "devices/seven_segment/SevenSegmentModel.h"
#include "devices/stepper/StepperModel.h"
#include "devices/traffic_lights/TrafficLightsModel.h"

using namespace ferrule;

namespace {

// ---- Heater and thermostat ---------------------------------------------------------------------

HeaterModel AfterTicks(double start, bool on, int ticks) {
    // Fields are set directly instead of through write, so the outcome depends on the start, the
    // switch and the number of ticks alone.
    HeaterModel h;
    h.temperature = start;
    h.heaterOn = on;
    for (int i = 0; i < ticks; ++i) h.tick();
    return h;
}

// The expected values fit a tick that closes one fortieth of the gap to 40 degrees: 0 becomes
// 1.00, then 1 + 39/40 = 1.975, then 1.975 + 38.025/40 = 2.926. Ticks 31 and 32 lie on either side
// of the 22 degree set point.
TEST(Heater, HeatingFromZeroReachesTheSetPointOnTheThirtySecondTick) {
    const HeaterModel first = AfterTicks(0.0, true, 1);
    EXPECT_EQ(first.temperatureText(), "   1.00 C   ");
    EXPECT_EQ(AfterTicks(0.0, true, 2).temperatureText(), "   1.98 C   ");
    EXPECT_EQ(AfterTicks(0.0, true, 3).temperatureText(), "   2.93 C   ");

    const HeaterModel t31 = AfterTicks(0.0, true, 31);
    EXPECT_EQ(t31.temperatureText(), "   21.75 C   ");
    EXPECT_FALSE(t31.thermostatOn());
    // Bit 7 of the readout is the heater and bit 0 the thermostat, so reaching the set point
    // changes the last digit.
    EXPECT_EQ(t31.readout(), "10000000");

    const HeaterModel t32 = AfterTicks(0.0, true, 32);
    EXPECT_EQ(t32.temperatureText(), "   22.21 C   ");
    EXPECT_TRUE(t32.thermostatOn());
    EXPECT_EQ(t32.readout(), "10000001");
    EXPECT_EQ(t32.mercuryTopY(), 150 - 67); // round(22.21 * 3) = 67
}

// Without heat a tick takes away one fortieth of the temperature. After 23 ticks about 22.34 is
// left, still above the set point, and the next one brings it to 21.79.
TEST(Heater, CoolingFromFortyDropsBelowTheSetPointOnTheTwentyFourthTick) {
    const HeaterModel t23 = AfterTicks(40.0, false, 23);
    EXPECT_TRUE(t23.thermostatOn());
    const HeaterModel t24 = AfterTicks(40.0, false, 24);
    EXPECT_EQ(t24.temperatureText(), "   21.79 C   ");
    EXPECT_FALSE(t24.thermostatOn());
    EXPECT_EQ(t24.readout(), "00000000");
}

// The doubles are compared exactly on purpose: at 40 with the heater on, or at 0 with it off,
// fifty ticks must not overshoot or drift by even a rounding error.
TEST(Heater, TheLimitsAreFixedPoints) {
    EXPECT_EQ(AfterTicks(40.0, true, 50).temperature, 40.0);
    EXPECT_EQ(AfterTicks(0.0, false, 50).temperature, 0.0);
    const HeaterModel idle = AfterTicks(0.0, false, 1);
    EXPECT_EQ(idle.temperatureText(), "   0.00 C   ");
    EXPECT_EQ(idle.mercuryTopY(), 150);
    EXPECT_FALSE(idle.thermostatOn());
}

TEST(Heater, AClickSetsTheRoundedTemperatureFromItsHeightAndClamps) {
    struct Case {
        int y;
        double temperature;
        const char* text;
        bool thermostat;
    };
    // Smaller y is higher on the thermometer. Heights 83 and 84 both give 22, which already counts
    // as reaching the set point. Height 20 lies above the scale and is held at 40 degrees, and
    // height 160 lies below it and is held at 0.
    for (const Case& c : {Case{83, 22.0, "   22.00 C   ", true}, Case{84, 22.0, "   22.00 C   ", true},
                          Case{90, 20.0, "   20.00 C   ", false}, Case{20, 40.0, "   40.00 C   ", true},
                          Case{160, 0.0, "   0.00 C   ", false}, Case{148, 0.0, "   0.00 C   ", false}}) {
        HeaterModel h;
        h.setFromClick(c.y);
        EXPECT_EQ(h.temperature, c.temperature) << c.y;
        EXPECT_EQ(h.temperatureText(), c.text) << c.y;
        EXPECT_EQ(h.thermostatOn(), c.thermostat) << c.y;
        EXPECT_EQ(h.readout(), c.thermostat ? "00000001" : "00000000") << c.y;
    }
    HeaterModel top;
    top.setFromClick(20);
    // The mercury stops at 150 - 3 * 40 = 30, not at the height of the click.
    EXPECT_EQ(top.mercuryTopY(), 30);
}

// Separates what a write changes at once, the switch and the readout, from what waits for the next
// tick, the thermometer and the clearing of the unused bits.
TEST(Heater, OutSwitchesOnBit7AndShowsAllBitsUntilTheNextTick) {
    HeaterModel warm;
    warm.temperature = 25.0;
    warm.write(0x80);
    EXPECT_TRUE(warm.heaterOn);
    EXPECT_EQ(warm.onOffText(), "  ON");
    // The byte's bit 0 was clear; the 1 at the end comes from the thermostat, since 25 degrees is
    // above the set point.
    EXPECT_EQ(warm.readout(), "10000001");
    EXPECT_FALSE(warm.thermometerDrawn()); // the thermometer waits for the tick
    warm.tick();
    EXPECT_EQ(warm.readout(), "10000001");

    HeaterModel cold;
    cold.write(0x03);
    EXPECT_FALSE(cold.heaterOn);
    EXPECT_EQ(cold.onOffText(), "  OFF");
    EXPECT_EQ(cold.readout(), "00000011");
    cold.tick();
    // After the tick the readout holds just the heater and thermostat bits, both 0 here, so the
    // two low bits that were written are gone.
    EXPECT_EQ(cold.readout(), "00000000");

    HeaterModel h;
    h.write(0x80);
    h.write(0x7F); // bit 7 clear switches off whatever the other bits
    EXPECT_FALSE(h.heaterOn);
    EXPECT_EQ(h.readout(), "01111111");
}

// ---- Snake and maze ----------------------------------------------------------------------------

std::vector<int> Ys(const std::vector<HeadPos>& walk) {
    // Ys and Xs reduce a walk to one coordinate, so that a test can compare it with a plain list
    // of numbers.
    std::vector<int> v;
    for (const auto& p : walk) v.push_back(p.y);
    return v;
}
std::vector<int> Xs(const std::vector<HeadPos>& walk) {
    std::vector<int> v;
    for (const auto& p : walk) v.push_back(p.x);
    return v;
}

TEST(Maze, StartsAtTwentyTwentyWithAZeroReadout) {
    MazeModel maze;
    EXPECT_EQ(maze.snakeX, 20);
    EXPECT_EQ(maze.snakeY, 20);
    EXPECT_EQ(maze.readout(), " 0    0    0    0   0 0 0 0");
    // The starting position counts as drawn before any write.
    ASSERT_EQ(maze.trail().size(), 1u);
}

TEST(Maze, DownTenDrawsElevenCircles) {
    // 0x4A is bit 6, down, with distance 10. The walk draws its starting point again, so it has 10
    // + 1 circles from y 20 to 30, and with the initial entry the trail has 12.
    MazeModel maze;
    EXPECT_TRUE(maze.write(0x4A));
    EXPECT_EQ(Ys(maze.lastWalk()), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(Xs(maze.lastWalk()), std::vector<int>(11, 20));
    EXPECT_EQ(maze.snakeY, 30);
    EXPECT_EQ(maze.readout(), " 0    1    0    0   1 0 1 0");
    EXPECT_EQ(maze.trail().size(), 12u); // the trail keeps the start too
}

TEST(Maze, DistanceZeroRedrawsTheHeadInPlace) {
    // Bit 4 is a valid direction with distance 0, so the walk holds one circle at the unchanged
    // position. That differs from a byte without a single direction, which leaves the walk empty.
    MazeModel maze;
    EXPECT_TRUE(maze.write(0x10));
    ASSERT_EQ(maze.lastWalk().size(), 1u);
    EXPECT_EQ(maze.lastWalk()[0].x, 20);
    EXPECT_EQ(maze.lastWalk()[0].y, 20);
}

// A write returns false when the edge cuts the walk short, and the head stays on the last position
// it could reach.
TEST(Maze, EachEdgeStopsTheWalkAtItsLimit) {
    struct Case {
        int x, y;
        uint8_t b;
        std::vector<int> walked; // the moving coordinate of each circle
        int x2, y2;
    };
    // The limits are 7 and 194 for y, 7 and 193 for x. Going up 5 from y 9 would end at 4 but
    // stops at 7, and going down 15 from 190 would end at 205 but stops at 194.
    for (const Case& c : {Case{20, 9, 0x85, {9, 8, 7}, 20, 7}, Case{20, 190, 0x4F, {190, 191, 192, 193, 194}, 20, 194},
                          Case{9, 20, 0x2F, {9, 8, 7}, 7, 20}, Case{190, 20, 0x1F, {190, 191, 192, 193}, 193, 20}}) {
        MazeModel maze;
        maze.snakeX = static_cast<int16_t>(c.x);
        maze.snakeY = static_cast<int16_t>(c.y);
        EXPECT_FALSE(maze.write(c.b)) << int(c.b);
        // Bits 7 and 6 are up and down, so they tell which coordinate changes.
        const bool vertical = (c.b & 0xC0) != 0;
        EXPECT_EQ(vertical ? Ys(maze.lastWalk()) : Xs(maze.lastWalk()), c.walked) << int(c.b);
        EXPECT_EQ(maze.snakeX, c.x2);
        EXPECT_EQ(maze.snakeY, c.y2);
    }
    MazeModel maze;
    maze.snakeY = 9;
    maze.write(0x85);
    // The readout gives the distance that was asked for, 5, although the head moved just 2.
    EXPECT_EQ(maze.readout(), " 1    0    0    0   0 1 0 1");
}

// From 9 a distance of 2 ends exactly on 7. Nothing was cut off, so the write must return true,
// unlike the edge cases above.
TEST(Maze, AWalkThatEndsOnTheLimitIsNoEdge) {
    MazeModel maze;
    maze.snakeY = 9;
    EXPECT_TRUE(maze.write(0x82)); // 9, 8, 7
    EXPECT_EQ(maze.snakeY, 7);
}

TEST(Maze, NoOrSeveralDirectionsMoveNothingButRedrawTheReadout) {
    // In order: up and down together, no direction, left and right together, and all four. 0xF7
    // lacks one distance bit of 0xFF, so it must be ignored like the others and must not reset the
    // maze.
    for (uint8_t b : {uint8_t(0xC3), uint8_t(0x03), uint8_t(0x35), uint8_t(0xF7)}) {
        MazeModel maze;
        EXPECT_TRUE(maze.write(b));
        EXPECT_TRUE(maze.lastWalk().empty()) << int(b);
        EXPECT_EQ(maze.snakeX, 20);
        EXPECT_EQ(maze.snakeY, 20);
        EXPECT_TRUE(maze.readoutOnYellow());
    }
    MazeModel maze;
    maze.write(0xC3);
    EXPECT_EQ(maze.readout(), " 1    1    0    0   0 0 1 1");
}

TEST(Maze, FFResetsTheMazeAndShowsAllOnes) {
    MazeModel maze;
    // These two moves take the head to 35, 35 and lengthen the trail, so the checks below can tell
    // a reset from a maze that was never touched.
    maze.write(0x4F);
    maze.write(0x1F);
    // The count is compared with its value just before the reset, so the test does not depend on
    // where it starts.
    const unsigned resets = maze.resetCount();
    EXPECT_TRUE(maze.write(0xFF));
    EXPECT_EQ(maze.resetCount(), resets + 1);
    EXPECT_EQ(maze.snakeX, 20);
    EXPECT_EQ(maze.snakeY, 20);
    EXPECT_EQ(maze.trail().size(), 1u);
    EXPECT_EQ(maze.readout(), " 1    1    1    1   1 1 1 1");
}

TEST(Maze, TheTrailStaysBoundedAndKeepsTheLastDrawingOfEachPosition) {
    // A program that drives the head up and down the same column for a long time.
    MazeModel maze;
    // The start is put in by hand because the trail holds it before the first walk.
    std::set<std::pair<int, int>> drawn{{20, 20}};
    for (int i = 0; i < 20000; ++i) {
        // Even rounds go down 15 and odd rounds come back up, so 20000 writes draw 320000 circles
        // on just 16 positions. A trail that kept them all would pass the limit of 65536 several
        // times over.
        maze.write(i % 2 ? 0x8F : 0x4F);
        for (const auto& p : maze.lastWalk()) drawn.insert({p.x, p.y});
    }
    EXPECT_LT(maze.trail().size(), size_t{1} << 16);
    std::set<std::pair<int, int>> inTrail;
    for (const auto& p : maze.trail()) inTrail.insert({p.x, p.y});
    EXPECT_EQ(inTrail, drawn); // every position drawn is still painted
    // The latest walk is the end of the trail, in its order.
    const auto& walk = maze.lastWalk();
    ASSERT_GE(maze.trail().size(), walk.size());
    // The walk is compared with the last entries of the trail, so its start is found by counting
    // back from the end.
    const size_t offset = maze.trail().size() - walk.size();
    for (size_t i = 0; i < walk.size(); ++i) {
        EXPECT_EQ(maze.trail()[offset + i].x, walk[i].x);
        EXPECT_EQ(maze.trail()[offset + i].y, walk[i].y);
    }
}

TEST(Maze, CompactionsKeepTheLatestDrawingsInOrderInTheSameStorage) {
    // A walk round a square with a detour through it, long enough for several compactions: the
    // trail must be exactly the latest drawing of each position in drawing order, and its storage
    // is never reallocated.
    MazeModel maze;
    // Holds every circle drawn, the starting one included, as the reference from which the
    // expected trail is worked out.
    std::vector<std::pair<int, int>> all{{20, 20}};
    // Address and capacity are taken before the first write, so that any reallocation during the
    // moves is noticed.
    const HeadPos* storage = maze.trail().data();
    const size_t capacity = maze.trail().capacity();
    // The moves go round a square of side 15, then round a rectangle of 8 by 7, then 10 to the
    // right and back. Ten moves end where they began and stay away from the edges, which is why
    // each write can be asserted to return true.
    const uint8_t moves[] = {0x1F, 0x4F, 0x2F, 0x8F, 0x18, 0x47, 0x28, 0x87, 0x1A, 0x2A};
    for (int i = 0; i < 60000; ++i) {
        ASSERT_TRUE(maze.write(moves[i % 10]));
        for (const auto& p : maze.lastWalk()) all.push_back({p.x, p.y});
    }
    // Ten moves draw 64 + 34 + 22 = 120 circles, so 60000 moves draw 720000, well over the 196608
    // asked for here. Without this check a shorter run could pass without testing compaction.
    ASSERT_GT(all.size(), 3 * (size_t{1} << 16)); // compacted more than once
    std::vector<std::pair<int, int>> expected;
    std::set<std::pair<int, int>> seen;
    // Reading backwards, the first time a position is met is its latest drawing; insert refuses
    // the older ones. The result comes out newest first and is reversed to get the drawing order
    // back.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (seen.insert(*it).second) expected.push_back(*it);
    std::reverse(expected.begin(), expected.end());
    std::vector<std::pair<int, int>> trail;
    for (const auto& p : maze.trail()) trail.push_back({p.x, p.y});
    // Drawings since the last compaction may still repeat a position; dropping them gives the same list.
    std::vector<std::pair<int, int>> deduped;
    seen.clear();
    for (auto it = trail.rbegin(); it != trail.rend(); ++it)
        if (seen.insert(*it).second) deduped.push_back(*it);
    std::reverse(deduped.begin(), deduped.end());
    // Compared as lists, not sets, so a compaction that kept the right positions in the wrong
    // order would fail.
    EXPECT_EQ(deduped, expected);
    EXPECT_LT(trail.size(), size_t{1} << 16);
    EXPECT_EQ(maze.trail().data(), storage);
    EXPECT_EQ(maze.trail().capacity(), capacity);
    // A reset keeps the storage too.
    maze.write(0xFF);
    EXPECT_EQ(maze.trail().size(), 1u);
    EXPECT_EQ(maze.trail().data(), storage);
}

// ---- Stepper motor -----------------------------------------------------------------------------

TEST(Stepper, TransitionTable) {
    // Rows and columns follow the half-step circle, so the ones gather round the diagonal and wrap
    // at the corners.
    const std::array<int, 8> order{1, 3, 2, 6, 4, 12, 8, 9};
    // Row: rotor before; column: pattern written, in the same order. 1 = moves, 0 = stays.
    const int table[8][8] = {
        {1, 1, 1, 1, 0, 1, 1, 1}, // 1
        {1, 1, 1, 1, 0, 0, 0, 1}, // 3
        {1, 1, 1, 1, 1, 1, 0, 1}, // 2
        {0, 1, 1, 1, 1, 1, 0, 0}, // 6
        {0, 1, 1, 1, 1, 1, 1, 1}, // 4
        {0, 0, 0, 1, 1, 1, 1, 1}, // 12
        {1, 1, 0, 1, 1, 1, 1, 1}, // 8
        {1, 1, 0, 0, 0, 1, 1, 1}, // 9
    };
    for (size_t r = 0; r < 8; ++r) {
        for (size_t c = 0; c < 8; ++c) {
            // Each pair gets a fresh motor, and its rotor is set directly because some states
            // could not be reached from 1 in a single write.
            StepperModel motor;
            motor.rotorState = order[r];
            // True means that the pattern is valid, not that the rotor moved; it is expected for
            // the zeros in the table as well.
            EXPECT_TRUE(motor.write(static_cast<uint8_t>(order[c])));
            // The table is not symmetric: 1 to 12 moves but 12 to 1 stays, since a two-coil
            // pattern pulls from three half-steps away and a single coil from two.
            EXPECT_EQ(motor.rotorState, table[r][c] ? order[c] : order[r])
                << "from " << order[r] << " writing " << order[c];
            // The state before the write is recorded whether or not the rotor moved.
            EXPECT_EQ(motor.previousState(), order[r]);
        }
    }
}

// Tries the eight low-nibble values outside the half-step order, from rotor states with one coil
// and with two.
TEST(Stepper, InvalidPatternsNeverMoveAndAskForTheBeep) {
    for (int p : {0, 5, 7, 10, 11, 13, 14, 15}) {
        for (int before : {1, 6, 9}) {
            StepperModel motor;
            motor.rotorState = before;
            // The 5 in the high four bits must not affect the check, yet the refused byte is still
            // kept whole as the last byte.
            EXPECT_FALSE(motor.write(static_cast<uint8_t>(0x50 | p))) << p;
            EXPECT_EQ(motor.rotorState, before) << p;
            EXPECT_EQ(motor.lastByte(), 0x50 | p);
        }
    }
}

TEST(Stepper, HalfStepsTurnClockwiseAndTheHighBitsOnlyShow) {
    StepperModel motor;
    EXPECT_EQ(motor.rotorState, 1);
    // Seven half-steps lead to 9 and the eighth, from 9 to 1, closes the circle, so the step
    // across the end of the order is tested too.
    for (int p : {3, 2, 6, 4, 12, 8, 9, 1}) {
        motor.write(static_cast<uint8_t>(p));
        EXPECT_EQ(motor.rotorState, p);
    }
    // The low four bits of 0xF3 are 3, one half-step from 1, so the rotor moves while lastByte
    // keeps the full value.
    motor.write(0xF3);
    EXPECT_EQ(motor.rotorState, 3);
    EXPECT_EQ(motor.lastByte(), 0xF3);
}

TEST(Stepper, OffsetsAndCoilPhases) {
    // Each fraction is the position in the half-step order over 72: pattern 6 is at position 3,
    // and 3/72 is 1/24. The sign is negative because the angle falls as the rotor advances.
    const std::vector<std::pair<int, double>> offsets = {{1, 0.0},       {3, -1.0 / 72}, {2, -1.0 / 36},
                                                         {6, -1.0 / 24}, {4, -1.0 / 18}, {12, -5.0 / 72},
                                                         {8, -1.0 / 12}, {9, -7.0 / 72}};
    for (const auto& [p, turns] : offsets) EXPECT_DOUBLE_EQ(StepperModel::OffsetTurns(p), turns) << p;
    // Coils at 0, 350, 340 and 330 degrees lead to bits 0 to 3.
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(0), 0x01);
    // The phases repeat every four coils: 35 % 4 is 3, which gives bit 1, and 34 and 33 give bits
    // 2 and 3. Coil 4 is back at the phase of coil 0.
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(35), 0x02);
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(34), 0x04);
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(33), 0x08);
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(4), 0x01);
    EXPECT_EQ(StepperModel::PhaseMaskOfCoil(1), 0x08);
}

// ---- Seven-segment displays --------------------------------------------------------------------

TEST(SevenSegment, BitZeroSelectsTheDisplay) {
    SevenSegmentModel s;
    EXPECT_FALSE(s.drawn());
    s.write(0xFA);
    // One write to either display is enough to set this for both.
    EXPECT_TRUE(s.drawn());
    EXPECT_EQ(s.leftPattern, 0xFA);
    EXPECT_EQ(s.rightPattern, 0x00); // drawn black from its initial pattern
    s.write(0x0B);
    EXPECT_EQ(s.leftPattern, 0xFA);
    // The pattern is stored with its select bit, so the right one is 0x0B and not 0x0A.
    EXPECT_EQ(s.rightPattern, 0x0B);
    EXPECT_EQ(s.readout(), "00001011");
    s.write(0x01); // blanks the right display only
    EXPECT_EQ(s.rightPattern, 0x01);
    EXPECT_EQ(s.leftPattern, 0xFA);
    s.write(0xFF);
    EXPECT_EQ(s.rightPattern, 0xFF);
    EXPECT_EQ(s.leftPattern, 0xFA);
    EXPECT_EQ(s.readout(), "11111111");
}

// Compares end points in order, so the same line given from its other end counts as different.
bool SameLine(const PixelLine& a, const PixelLine& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

TEST(SevenSegment, SegmentGeometry) {
    struct Case {
        uint8_t mask;
        int display;
        size_t count;
        PixelLine first, last;
    };
    // Checking the first and last line fixes both the place and the drawing order. For d the first
    // line is the outer one at y 114 and the last the inner one at 110. The right display's values
    // are the left's plus 84, such as 40 + 84 = 124.
    for (const Case& c : {Case{0x80, 0, 5, {40, 47, 72, 47}, {44, 51, 68, 51}},     // a
                          Case{0x40, 0, 5, {38, 49, 38, 79}, {42, 53, 42, 75}},     // f
                          Case{0x20, 0, 5, {38, 84, 38, 113}, {42, 88, 42, 109}},   // e
                          Case{0x10, 0, 5, {40, 114, 72, 114}, {44, 110, 68, 110}}, // d
                          Case{0x08, 0, 5, {73, 84, 73, 113}, {69, 88, 69, 109}},   // c
                          Case{0x04, 0, 4, {41, 79, 71, 79}, {41, 83, 71, 83}},     // g
                          Case{0x02, 0, 5, {73, 49, 73, 79}, {69, 53, 69, 75}},     // b
                          Case{0x80, 1, 5, {124, 47, 156, 47}, {128, 51, 152, 51}}, // a, right display
                          Case{0x04, 1, 4, {125, 79, 155, 79}, {125, 83, 155, 83}}}) {
        const auto lines = SevenSegmentModel::SegmentLines(c.mask, c.display);
        ASSERT_EQ(lines.size(), c.count) << int(c.mask);
        EXPECT_TRUE(SameLine(lines.front(), c.first)) << int(c.mask) << " display " << c.display;
        EXPECT_TRUE(SameLine(lines.back(), c.last)) << int(c.mask) << " display " << c.display;
    }
    // The two middle lines of g complete its four. They lie at y 80 and 82, which leaves y 81
    // without a line between the halves.
    const auto g = SevenSegmentModel::SegmentLines(0x04, 0);
    EXPECT_TRUE(SameLine(g[1], {40, 80, 72, 80}));
    EXPECT_TRUE(SameLine(g[2], {40, 82, 72, 82}));
    EXPECT_TRUE(SevenSegmentModel::SegmentLines(0x01, 0).empty()); // the select bit is no segment
}

// ---- Traffic lights ----------------------------------------------------------------------------

TEST(TrafficLights, BitsSevenToTwoDriveTheSixLamps) {
    struct Case {
        uint8_t b;
        std::array<bool, 6> lit;
        const char* readout;
    };
    // Lamp i belongs to bit 7 - i: 0x84 has bits 7 and 2 set and lights lamps 0 and 5. With 0x03
    // no lamp is lit, but the readout still shows the two bits.
    for (const Case& c : {Case{0x84, {true, false, false, false, false, true}, "10000100"},
                          Case{0x03, {false, false, false, false, false, false}, "00000011"},
                          Case{0xFC, {true, true, true, true, true, true}, "11111100"},
                          Case{0x48, {false, true, false, false, true, false}, "01001000"},
                          Case{0x30, {false, false, true, true, false, false}, "00110000"}}) {
        TrafficLightsModel t;
        t.write(c.b);
        EXPECT_EQ(t.readout(), c.readout);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(t.lampLit(i), c.lit[static_cast<size_t>(i)]) << int(c.b) << " lamp " << i;
            // An unlit lamp is black; a lit one takes its colour from the lamp table.
            const Rgb expected = c.lit[static_cast<size_t>(i)]
                                     ? TrafficLightsModel::Lamps()[static_cast<size_t>(i)].litColour
                                     : colours::Black;
            EXPECT_EQ(t.lampColour(i), expected);
        }
    }
}

TEST(TrafficLights, LampsAreRedYellowGreenTopToBottomInTwoSets) {
    const auto& lamps = TrafficLightsModel::Lamps();
    const std::array<uint8_t, 6> masks{0x80, 0x40, 0x20, 0x10, 0x08, 0x04};
    const std::array<Rgb, 3> colour{Rgb{255, 0, 0}, Rgb{255, 255, 0}, Rgb{0, 255, 0}};
    const std::array<int, 3> top{24, 45, 66};
    // Lamps 0 to 2 form the left set and 3 to 5 the right. The remainder i % 3 gives the place
    // within a set, so both sets share colours and heights.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lamps[i].mask, masks[i]);
        EXPECT_EQ(lamps[i].litColour, colour[i % 3]);
        EXPECT_EQ(lamps[i].left, i < 3 ? 41 : 132);
        EXPECT_EQ(lamps[i].top, top[i % 3]);
        EXPECT_EQ(lamps[i].right - lamps[i].left, 20);
        EXPECT_EQ(lamps[i].bottom - lamps[i].top, 20);
    }
    // A model that was not written yet has all lamps dark and a readout of zeros.
    TrafficLightsModel fresh;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(fresh.lampLit(i));
    EXPECT_EQ(fresh.readout(), "00000000");
}

// ---- The model table ---------------------------------------------------------------------------

TEST(DeviceModelTable, EachDeviceHasItsRowPortAndSection) {
    struct Expected {
        DeviceId id;
        int port;
        const char* section;
        const char* described; // the batch tool's line for a fresh bank; null: none
        const char* labKey;    // its key in a lab case's [case.expect]; null: none
    };
    // Listed in the order of DeviceId, which the loop relies on to pair rows by index. The ports
    // do not follow that order: the stepper with port 5 comes before the maze with 4 and the
    // heater with 3.
    const std::array<Expected, kDeviceCount> expected{{{DeviceId::Vdu, 0, "Vdu", nullptr, nullptr},
                                                       {DeviceId::TrafficLights, 1, "TLight", "LIGHTS 00", "lights"},
                                                       {DeviceId::SevenSegment, 2, "SevSeg", "SEVSEG 00 00", "sevseg"},
                                                       {DeviceId::Stepper, 5, "Stepper", "STEPPER 1", "stepper"},
                                                       {DeviceId::Maze, 4, "Maze", "SNAKE 20 20", "snake"},
                                                       {DeviceId::Heater, 3, "Heat", "HEATER OFF 0.00", "heater_on"}}};
    const DeviceBank fresh;
    std::array<int, 16> devicesOnPort{};
    for (size_t i = 0; i < kDeviceModels.size(); ++i) {
        const DeviceModelRow& row = kDeviceModels[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.section);
        EXPECT_EQ(static_cast<size_t>(row.id), i);
        EXPECT_EQ(row.id, e.id);
        // Compares addresses, so the lookup has to return the row in the table itself and not a
        // copy.
        EXPECT_EQ(&DeviceModel(row.id), &row);
        EXPECT_EQ(row.port, e.port);
        // These two assert rather than expect because the port is used as an index into a
        // 16-element array just below.
        ASSERT_GE(row.port, 0);
        ASSERT_LE(row.port, 15);
        // Port 0 stands for a device without a port, as with the Vdu, so it is not counted.
        if (row.port > 0) ++devicesOnPort[static_cast<size_t>(row.port)];
        EXPECT_EQ(row.write != nullptr, row.port > 0);              // a device without a port takes no OUT
        EXPECT_EQ(row.read != nullptr, row.id == DeviceId::Heater); // only the thermostat answers IN
        EXPECT_STREQ(row.settingsSection, e.section);
        EXPECT_EQ(row.settingsWithSize, row.id == DeviceId::Vdu);
        // Only the heater has a timer of its own: --heater N and a case's heater = N.
        EXPECT_STREQ(row.tickName, row.id == DeviceId::Heater ? "heater" : nullptr);
        EXPECT_EQ(row.tick != nullptr, row.id == DeviceId::Heater);
        // Both sides must agree on having a key before the names are compared; the assert leaves
        // the test otherwise.
        ASSERT_EQ(row.labKey.name != nullptr, e.labKey != nullptr);
        if (e.labKey) {
            EXPECT_STREQ(row.labKey.name, e.labKey);
        }
        EXPECT_EQ(row.labDifference != nullptr, e.labKey != nullptr);
        ASSERT_EQ(row.describe != nullptr, e.described != nullptr);
        if (row.describe) {
            // The text put in beforehand makes sure that describe replaces the string instead of
            // adding to it.
            std::string line = "stale";
            row.describe(fresh, line);
            EXPECT_EQ(line, e.described);
        }
    }
    // Runs over all 16 ports, so it checks both that 1 to 5 have exactly one device each and that
    // the lookup returns null for the others, 0 included.
    for (int port = 0; port < 16; ++port) {
        const DeviceModelRow* row = DeviceOnPort(port);
        if (port >= 1 && port <= 5) {
            EXPECT_EQ(devicesOnPort[static_cast<size_t>(port)], 1) << port;
            ASSERT_NE(row, nullptr) << port;
            EXPECT_EQ(row->port, port);
        } else {
            EXPECT_EQ(devicesOnPort[static_cast<size_t>(port)], 0) << port;
            EXPECT_EQ(row, nullptr) << port;
        }
    }
}

TEST(DeviceModelTable, EachRowDrivesAndDescribesItsOwnModel) {
    struct Case {
        int port;
        std::vector<uint8_t> bytes;
        std::string described;
        bool endsRun, beep; // of the last write
    };
    // 0x8F asks the snake to go up 15 from y 20; it stops at the limit 7 and ends the run. 0x05 is
    // not a stepper pattern, so the rotor stays at 1 and the beep is requested.
    for (const Case& c :
         {Case{1, {0x84}, "LIGHTS 84", false, false}, Case{2, {0xFA, 0x0B}, "SEVSEG FA 0B", false, false},
          Case{3, {0x80}, "HEATER ON 0.00", false, false}, Case{4, {0x4A}, "SNAKE 20 30", false, false},
          Case{4, {0x8F}, "SNAKE 20 7", true, false}, Case{5, {0x03}, "STEPPER 3", false, false},
          Case{5, {0x05}, "STEPPER 1", false, true}}) {
        // A new bank for each case keeps the two maze cases and the two stepper cases from
        // affecting each other.
        DeviceBank bank;
        // The pointer is used without a check, so a case added here must name a port that has a
        // device.
        const DeviceModelRow& row = *DeviceOnPort(c.port);
        PortWrite effect;
        // The effect is overwritten by each write, so the checks below see that of the last byte.
        for (uint8_t b : c.bytes) effect = row.write(bank, b, nullptr);
        std::string line;
        row.describe(bank, line);
        EXPECT_EQ(line, c.described) << c.port;
        EXPECT_EQ(effect.endsRun, c.endsRun) << c.described;
        EXPECT_EQ(effect.beep, c.beep) << c.described;
    }
    // IN 03 reads the thermostat: 1 from the set point up.
    DeviceBank bank;
    const DeviceModelRow& heater = DeviceModel(DeviceId::Heater);
    // 21.99 and the set point itself show that the comparison includes the set point.
    bank.model<HeaterModel>().temperature = 21.99;
    EXPECT_EQ(heater.read(bank), 0);
    bank.model<HeaterModel>().temperature = HeaterModel::kSetPoint;
    EXPECT_EQ(heater.read(bank), 1);
}

} // namespace
