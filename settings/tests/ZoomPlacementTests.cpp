// The places of windows at a zoom: the largest step the main window's screen allows, the other
// windows scaled about the main window's corner, every window kept inside its screen.
#include <gtest/gtest.h>

#include <vector>

#include "settings/ZoomPlacement.h"

namespace ferrule {
namespace {

bool Inside(const WindowPlace& w, const WindowPlace& s) {
    return w.left >= s.left && w.top >= s.top && w.left + w.width <= s.left + s.width &&
           w.top + w.height <= s.top + s.height;
}

TEST(ZoomPlacement, TheZoomStopsWhereTheMainWindowFits) {
    // The main window's outer size at 100%: 640 by 480 and a frame of 2 by 30.
    const OuterSize main{642, 510};
    const struct {
        WindowPlace screen;
        int largest;
    } cases[] = {
        {{0, 0, 1920, 1080}, 200}, // 1275 would not fit at 250%, 1148 not at 225%
        {{0, 0, 1920, 1050}, 200}, // a panel takes 30 pixels
        {{0, 0, 1280, 800}, 150},  // 765 high at 150%, 893 at 175%
        {{0, 0, 3840, 2160}, 300}, // the range's end
        {{0, 0, 800, 600}, 100},   // 100% when nothing larger fits
        {{0, 0, 600, 400}, 100},   // nor even 100%
        {{0, 0, 1605, 1275}, 250}, // exactly 1605 by 1275 at 250%
        {{0, 0, 1604, 1275}, 225}, // one pixel short
    };
    for (const auto& c : cases)
        EXPECT_EQ(LargestFittingZoom(main, c.screen), c.largest) << c.screen.width << "x" << c.screen.height;
}

TEST(ZoomPlacement, AWindowIsMovedInAndNeverLargerThanItsScreen) {
    const WindowPlace screen{0, 0, 1920, 1080};
    const struct {
        WindowPlace frame, inside;
    } cases[] = {
        // top, left, width, height
        {{100, 100, 300, 200}, {100, 100, 300, 200}},    // already inside: stays
        {{900, 1800, 300, 200}, {880, 1620, 300, 200}},  // off the right and bottom edges
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},        // off the top and left edges
        {{0, 0, 3000, 1500}, {0, 0, 1920, 1080}},        // larger than the screen
        {{1300, 2300, 200, 200}, {880, 1720, 200, 200}}, // the heater at 2300,1300
    };
    for (const auto& c : cases) {
        const WindowPlace w = InsideScreen(c.frame, screen);
        EXPECT_EQ(w.top, c.inside.top) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(w.left, c.inside.left) << c.frame.left << "," << c.frame.top;
        EXPECT_EQ(w.width, c.inside.width);
        EXPECT_EQ(w.height, c.inside.height);
    }
    // A second screen right of the first: its own edges count.
    const WindowPlace right{0, 1920, 1280, 800};
    const WindowPlace w = InsideScreen({700, 3100, 400, 300}, right);
    EXPECT_EQ(w.left, 3200 - 400);
    EXPECT_EQ(w.top, 500);
}

// Every window of the workbench zoomed step by step from 100% to the largest step that fits, on a
// 1920 by 1080 and on a 1280 by 800 screen: all inside the screen, none covering another, the gaps
// between them grown with the zoom.
TEST(ZoomPlacement, StepsKeepEveryWindowInsideAndTheGapsBetweenThem) {
    struct Window {
        WindowPlace at100; // top, left, width, height
    };
    // The main window at the screen's top left, a device window right of it with a gap of 10, the
    // RAM window below the main window with a gap of 8.
    const std::vector<Window> windows = {{{10, 10, 642, 510}}, {{10, 662, 208, 227}}, {{528, 10, 375, 200}}};
    for (const WindowPlace screen : {WindowPlace{0, 0, 1920, 1080}, WindowPlace{0, 0, 1280, 800}}) {
        const int largest = LargestFittingZoom({windows[0].at100.width, windows[0].at100.height}, screen);
        for (const int target : {100, 200, 300}) {
            std::vector<WindowPlace> now;
            for (const Window& w : windows) now.push_back(w.at100);
            int percent = 100;
            while (percent < std::min(target, largest)) {
                const int next = percent + kZoomStepPercent;
                const WindowPlace mainBefore = now[0];
                for (size_t i = 0; i < now.size(); ++i) {
                    WindowPlace w =
                        i == 0 ? now[0] : ScaledAbout(now[i], mainBefore.left, mainBefore.top, percent, next);
                    const OuterSize s = ZoomedOuter({windows[i].at100.width, windows[i].at100.height}, next);
                    w.width = s.width;
                    w.height = s.height;
                    now[i] = InsideScreen(w, screen);
                }
                percent = next;
            }
            EXPECT_EQ(percent, std::min(target, largest));
            for (const WindowPlace& w : now) EXPECT_TRUE(Inside(w, screen)) << screen.width << " at " << percent;
            // The device window right of the main window, the RAM window below it, with gaps.
            const int rightGap = now[1].left - (now[0].left + now[0].width);
            const int belowGap = now[2].top - (now[0].top + now[0].height);
            // Where the screen leaves room: a window pushed in at the screen's edge may have to give
            // up its gap.
            if (now[1].left + now[1].width < screen.width) {
                EXPECT_GE(rightGap, 10 * percent / 100 - 2) << screen.width << " at " << percent;
            }
            if (now[2].top + now[2].height < screen.height) {
                EXPECT_GE(belowGap, 8 * percent / 100 - 2) << screen.width << " at " << percent;
            }
        }
    }
}

TEST(ZoomPlacement, ScalingAboutTheMainWindowsCornerKeepsTheCornerAndScalesTheDistances) {
    const WindowPlace w{300, 900, 200, 100};
    const WindowPlace up = ScaledAbout(w, 100, 100, 100, 200);
    EXPECT_EQ(up.left, 100 + 800 * 2);
    EXPECT_EQ(up.top, 100 + 200 * 2);
    EXPECT_EQ(up.width, 200); // each window sizes itself
    const WindowPlace back = ScaledAbout(up, 100, 100, 200, 100);
    EXPECT_EQ(back.left, w.left);
    EXPECT_EQ(back.top, w.top);
    // A window left of and above the corner moves away from it as well.
    const WindowPlace before = ScaledAbout({50, 40, 10, 10}, 100, 100, 100, 150);
    EXPECT_EQ(before.left, 10);
    EXPECT_EQ(before.top, 25);
    // 125% and back by single steps lands where it started (rounded to the pixel).
    WindowPlace p{333, 777, 1, 1};
    for (int from = 100; from < 300; from += 25) p = ScaledAbout(p, 10, 20, from, from + 25);
    for (int from = 300; from > 100; from -= 25) p = ScaledAbout(p, 10, 20, from, from - 25);
    EXPECT_NEAR(p.left, 777, 2);
    EXPECT_NEAR(p.top, 333, 2);
}

// Places read at start-up: saved at one zoom, shown at the step the screen allows, then inside the
// screen each lies most on.
TEST(ZoomPlacement, PlacesReadAtStartUpAreScaledToTheZoomReachedAndKeptInside) {
    const std::vector<WindowPlace> screens = {{0, 0, 1920, 1080}, {0, 1920, 1280, 800}};
    const struct {
        WindowPlace saved;
        int savedPercent, percent;
        WindowPlace fitted;
    } cases[] = {
        // top, left, width, height; the main window's saved corner is (10, 10).
        {{100, 700, 300, 200}, 200, 200, {100, 700, 300, 200}},   // fits: stays as saved
        {{100, 1700, 300, 200}, 300, 300, {100, 1620, 300, 200}}, // runs off the right edge: moved in
        {{1000, 40, 300, 200}, 300, 300, {880, 40, 300, 200}},    // off the bottom edge
        {{-40, -90, 300, 200}, 300, 300, {0, 0, 300, 200}},       // off the top and left
        {{0, 0, 2600, 1400}, 300, 300, {0, 0, 1920, 1080}},       // larger than the screen
        // Saved at 300%, the zoom stops at 200%: the distances from the corner shrink by 2/3.
        {{1510, 1810, 200, 200}, 300, 200, {880, 1210, 200, 200}}, // (1010, 1010) would run off the bottom
        {{310, 910, 200, 200}, 300, 200, {210, 610, 200, 200}},
        // Mostly on the second screen: kept inside it, not pulled onto the first.
        {{700, 2800, 300, 200}, 100, 100, {600, 2800, 300, 200}},
        // Wholly off every screen: inside the nearest.
        {{5000, 5000, 300, 200}, 100, 100, {600, 2900, 300, 200}},
    };
    for (const auto& c : cases) {
        const WindowPlace w = FittedAtStart(c.saved, 10, 10, c.savedPercent, c.percent, screens);
        EXPECT_EQ(w.left, c.fitted.left) << c.saved.left << "," << c.saved.top << " " << c.savedPercent;
        EXPECT_EQ(w.top, c.fitted.top) << c.saved.left << "," << c.saved.top << " " << c.savedPercent;
        EXPECT_EQ(w.width, c.fitted.width) << c.saved.left << "," << c.saved.top;
        EXPECT_EQ(w.height, c.fitted.height) << c.saved.left << "," << c.saved.top;
    }
    // Without any screen the place is only scaled.
    const WindowPlace alone = FittedAtStart({310, 910, 5, 5}, 10, 10, 300, 150, {});
    EXPECT_EQ(alone.left, 460);
    EXPECT_EQ(alone.top, 160);
}

} // namespace
} // namespace ferrule
