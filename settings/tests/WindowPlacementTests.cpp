// Placing windows on the screens: a saved place wholly off every screen comes back onto the nearest
// one by the least move, a partly visible one stays; a window beside another goes right, or left; a
// window grown by the zoom keeps its place unless it runs past its screen.

#include "settings/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ferrule {
// Found by the checks' messages.
std::ostream& operator<<(std::ostream& out, const WindowPlace& p) {
    return out << "{top " << p.top << ", left " << p.left << ", " << p.width << " by " << p.height << "}";
}
} // namespace ferrule

using namespace ferrule;

namespace {

// Places are written {top, left, width, height}, as the settings file keeps them.
bool Same(const WindowPlace& a, const WindowPlace& b) {
    return a.top == b.top && a.left == b.left && a.width == b.width && a.height == b.height;
}

const WindowPlace kLaptop{0, 0, 1280, 800};
const WindowPlace kRightMonitor{0, 1280, 1920, 1080}; // a second monitor right of the laptop
const WindowPlace kSmall{0, 0, 640, 480};
const WindowPlace kDesktop{0, 0, 1920, 1080};

struct OntoCase {
    const char* name;
    std::vector<WindowPlace> screens;
    WindowPlace saved, opened;
};
void PrintTo(const OntoCase& c, std::ostream* os) { *os << c.name; } // the case by its name in the test list

class OntoScreensTable : public ::testing::TestWithParam<OntoCase> {};

TEST_P(OntoScreensTable, WhollyOffScreenMovesOntoTheNearestScreenKeepingItsSize) {
    const OntoCase& c = GetParam();
    const WindowPlace opened = OntoScreens(c.saved, c.screens);
    EXPECT_TRUE(Same(opened, c.opened)) << c.name << ": " << opened << ", expected " << c.opened;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, OntoScreensTable, ::testing::Values(
    OntoCase{"inside stays", {kLaptop}, {100, 200, 206, 228}, {100, 200, 206, 228}},
    OntoCase{"one pixel visible at the right stays", {kLaptop}, {10, 1279, 206, 228}, {10, 1279, 206, 228}},
    OntoCase{"one pixel visible above stays", {kLaptop}, {-227, 10, 206, 228}, {-227, 10, 206, 228}},
    OntoCase{"just past the right edge comes back by its width", {kLaptop}, {10, 1280, 206, 228}, {10, 1074, 206, 228}},
    OntoCase{"below moves up only", {kLaptop}, {900, 300, 200, 90}, {710, 300, 200, 90}},
    OntoCase{"far up and left goes to the corner", {kLaptop}, {-5000, -3000, 640, 480}, {0, 0, 640, 480}},
    OntoCase{"from a larger monitor, lower right", {kSmall}, {1000, 1700, 206, 228}, {252, 434, 206, 228}},
    OntoCase{"larger than the screen keeps its top left on it", {kSmall}, {2000, 2000, 800, 600}, {0, 0, 800, 600}},
    OntoCase{"on the second monitor stays", {kLaptop, kRightMonitor}, {500, 2500, 375, 300}, {500, 2500, 375, 300}},
    OntoCase{"beyond the second monitor comes onto it", {kLaptop, kRightMonitor}, {200, 4000, 375, 300},
             {200, 2825, 375, 300}},
    OntoCase{"below the laptop, nearer it than the monitor", {kLaptop, kRightMonitor}, {1500, 100, 375, 300},
             {500, 100, 375, 300}},
    OntoCase{"in the gap under the laptop, nearer the taller monitor", {kLaptop, kRightMonitor},
             {900, 1150, 120, 100}, {900, 1280, 120, 100}},
    OntoCase{"empty frame on the screen stays", {kLaptop}, {5, 5, 0, 0}, {5, 5, 0, 0}},
    OntoCase{"empty frame off the screen comes to its edge", {kLaptop}, {-10, 5000, 0, 0}, {0, 1279, 0, 0}},
    OntoCase{"no screen known: stays", {}, {-5000, -5000, 200, 90}, {-5000, -5000, 200, 90}}));
// clang-format on

struct BesideCase {
    const char* name;
    WindowPlace owner;
    OuterSize size;
    WindowPlace screen, opened;
};
void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; } // the case by its name in the test list

class BesideOwnerTable : public ::testing::TestWithParam<BesideCase> {};

// The help viewer: 680 by 600 at most, 320 by 240 at least.
TEST_P(BesideOwnerTable, RightOfTheOwnerOrLeftWhenThereIsNoRoom) {
    const BesideCase& c = GetParam();
    const WindowPlace opened = BesideOwner(c.owner, c.size, {320, 240}, c.screen);
    EXPECT_TRUE(Same(opened, c.opened)) << c.name << ": " << opened << ", expected " << c.opened;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, BesideOwnerTable, ::testing::Values(
    BesideCase{"right of the main window", {0, 0, 640, 480}, {680, 600}, kDesktop, {0, 640, 680, 600}},
    BesideCase{"exactly fits at the right", {0, 0, 600, 480}, {680, 600}, kLaptop, {0, 600, 680, 600}},
    BesideCase{"no room right: left", {50, 700, 400, 300}, {680, 600}, kLaptop, {50, 20, 680, 600}},
    BesideCase{"room on neither side: right, narrowed to the room", {0, 0, 640, 480}, {680, 600}, kLaptop,
               {0, 640, 640, 600}},
    BesideCase{"room on neither side, more at the left: left, narrowed", {0, 500, 640, 480}, {680, 600}, kLaptop,
               {0, 0, 500, 600}},
    BesideCase{"too little room on both sides: over the owner, on the screen", {0, 100, 1100, 480}, {680, 600},
               kLaptop, {0, 0, 680, 600}},
    BesideCase{"low owner: moved up to stay on the screen", {400, 0, 600, 480}, {680, 600}, kLaptop,
               {200, 600, 680, 600}},
    BesideCase{"owner on the second monitor", {100, 1400, 640, 480}, {680, 600}, kRightMonitor,
               {100, 2040, 680, 600}},
    BesideCase{"screen smaller than the window: as high as the screen, at its corner", {0, 0, 640, 480},
               {680, 600}, kSmall, {0, 0, 680, 480}}));
// clang-format on

} // namespace
