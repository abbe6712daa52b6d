// By hand, not a test: how fast the workbench runs a program. Reports the instructions a second a
// continuous run executes with the CPU clock at 2 ms (nominal 500), without and with 10 breakpoints
// set; the median cost of one Step with all displays updated (register lines, source selection, status
// line, RAM window) and of one Step back with its repaint; and the heap the history of 10,000 steps
// takes with the VDU, the maze's trail and the RAM window busy; and the median cost of a zoom step with
// every window open, until each is laid out and painted again.
//   StepBench [seconds]     (use a real display or QT_QPA_PLATFORM=offscreen)
//   StepBench zoom          the zoom steps alone

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <malloc.h>

#include "ScriptedDialogs.h"
#include "WorkbenchFixture.h"
#include "devices/windows/DeviceWindows.h"
#include "settings/Settings.h"
#include "workbench/HelpViewer.h"
#include "workbench/LabResultsWindow.h"
#include "workbench/MachineView.h"
#include "workbench/Zoom.h"

using namespace ferrule;

namespace {

// Every window open (the device windows, the RAM window, the help viewer, the lab results), then the
// zoom stepped up to 300% and down again: each step until the event loop has laid out and painted
// every window at the new factor.
void zoomSteps(Bench& b, const char* what) {
    MainWindow& f = b.form();
    f.setOneWindowAtATime(false);
    for (const DeviceWindowRow& row : kDeviceWindows) b.wb->windows.showPeripheral(row.id);
    b.wb->windows.showPeripheral(Peripheral::Ram());
    f.showHelpContents();
    f.labResults()->show();
    QCoreApplication::processEvents();
    std::vector<double> costs;
    int percent = kMinZoomPercent, step = kZoomStepPercent;
    for (int i = 0; i < 64; ++i) {
        if (percent + step > kMaxZoomPercent || percent + step < kMinZoomPercent) step = -step;
        percent += step;
        QElapsedTimer t;
        t.start();
        f.zoom().setPercent(percent);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(); // layouts, then the paints and their flush to the screen
        QCoreApplication::processEvents();
        costs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("Zoom step with every window open%s: median %.1f ms, 90th percentile %.1f ms, longest %.1f ms\n", what,
                costs[costs.size() / 2], costs[costs.size() * 9 / 10], costs.back());
}

// The instructions a second a continuous run executes, counted by the clock's ticks while running.
double RunRate(Bench& b, double seconds, int& late, qint64& longest) {
    MainWindow& f = b.form();
    long ticks = 0;
    std::vector<qint64> at; // nanoseconds of each tick, to show the late ones
    QElapsedTimer since;
    since.start();
    const QMetaObject::Connection counting = QObject::connect(f.ui().cpuClock, &QTimer::timeout, [&] {
        if (!b.m().running()) return;
        ++ticks;
        at.push_back(since.nsecsElapsed());
    });
    Bench::click(f.ui().runButton);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double elapsed = clock.elapsed() / 1000.0;
    Bench::click(f.ui().stopButton);
    QObject::disconnect(counting);
    late = 0;
    longest = 0;
    for (size_t i = 1; i < at.size(); ++i) {
        const qint64 gap = at[i] - at[i - 1];
        if (gap > 3000000) ++late;
        longest = std::max(longest, gap);
    }
    return ticks / elapsed;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The snake's trail over every place of its field, row by row: the most the maze ever draws afresh.
void fillMazeField(Bench& b) {
    MazeModel& maze = b.runner().devices().model<MazeModel>();
    maze.write(0xFF);
    const auto walk = [&](uint8_t direction, int pixels) {
        for (; pixels > 0; pixels -= 15) maze.write(static_cast<uint8_t>(direction | std::min(pixels, 15)));
    };
    walk(0x80, 13); // up and left into the corner (7, 7)
    walk(0x20, 13);
    for (int row = 7; row <= 194; ++row) {
        walk(row % 2 ? 0x10 : 0x20, 186); // across and back
        if (row < 194) walk(0x40, 1);
    }
    b.wb->windows.modelChanged(DeviceId::Maze);
    std::printf("(trail of %zu heads over the whole field)\n", maze.trail().size());
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Bench b;
    b.start();
    if (argc > 1 && std::strcmp(argv[1], "zoom") == 0) {
        zoomSteps(b, "");
        fillMazeField(b);
        zoomSteps(b, ", the snake's trail over its whole field");
        return 0;
    }
    MainWindow& f = b.form();
    // Ten lines after the loop that it never reaches, for the breakpoints of the second run.
    b.type({"; a long loop through registers and RAM",
            "START:\tMOV BL,40",
            "AGAIN:\tINC AL",
            "\tMOV [BL],AL",
            "\tADD CL,AL",
            "\tINC BL",
            "\tCMP BL,A0",
            "\tJNZ AGAIN",
            "\tJMP START",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tNOP",
            "\tEND"});
    Bench::click(f.ui().assembleButton);
    if (!b.m().noError()) {
        std::fprintf(stderr, "assembly failed: %s\n", qPrintable(b.status()));
        return 1;
    }
    for (int i = 0; i < 10; ++i) Bench::click(f.ui().fastButton); // 2 ms

    for (const int breakpoints : {0, 10}) {
        for (int k = 0; k < breakpoints; ++k) f.ui().sourceEditor->toggleBreakpoint(9 + k);
        int late = 0;
        qint64 longest = 0;
        const double rate = RunRate(b, seconds, late, longest);
        const int nominal = 1000 / f.ui().cpuClock->interval();
        std::printf("continuous run at %d ms with %d breakpoints: %.1f instructions per second (%.1f%% of %d)\n",
                    f.ui().cpuClock->interval(), breakpoints, rate, 100.0 * rate / nominal, nominal);
        std::printf("  gaps over 3 ms: %d, longest gap %.1f ms\n", late, longest / 1e6);
    }
    f.ui().sourceEditor->clearBreakpoints();

    // One Step as a tick of the run performs it (running set) and as a click performs it; then the
    // same with the window painted and flushed at once after it (what the user finally sees).
    for (const bool running : {true, false}) {
        std::vector<double> costs;
        for (int i = 0; i < 5000; ++i) {
            b.m().setRunning(running);
            QElapsedTimer t;
            t.start();
            f.step();
            costs.push_back(t.nsecsElapsed() / 1000.0);
            b.m().setRunning(false);
            if (i % 10 == 0) QCoreApplication::processEvents(); // the windows paint between ticks
        }
        std::sort(costs.begin(), costs.end());
        std::printf("Step (%s) with all displays: median %.1f us, 90th percentile %.1f us\n",
                    running ? "tick of a run" : "single step", costs[costs.size() / 2], costs[costs.size() * 9 / 10]);
    }
    {
        std::vector<double> costs;
        for (int i = 0; i < 2000; ++i) {
            QElapsedTimer t;
            t.start();
            f.step();
            QCoreApplication::processEvents(); // paints the changed controls and flushes them to the screen
            costs.push_back(t.nsecsElapsed() / 1000.0);
        }
        std::sort(costs.begin(), costs.end());
        std::printf("Step and the event loop painting it: median %.1f us, 90th percentile %.1f us\n",
                    costs[costs.size() / 2], costs[costs.size() * 9 / 10]);
    }

    // One Step back and the event loop painting it, with a history of 10,000 steps to take back.
    {
        Bench::click(f.ui().resetButton);
        for (int i = 0; i < 10000; ++i) f.step();
        QCoreApplication::processEvents();
        std::vector<double> costs;
        for (int i = 0; i < 5000; ++i) {
            QElapsedTimer t;
            t.start();
            f.stepBack();
            QCoreApplication::processEvents();
            costs.push_back(t.nsecsElapsed() / 1000.0);
        }
        std::sort(costs.begin(), costs.end());
        std::printf("Step back and the event loop painting it: median %.1f us, 90th percentile %.1f us\n",
                    costs[costs.size() / 2], costs[costs.size() * 9 / 10]);
        for (int i = 0; i < 5000; ++i) f.step();
        costs.clear();
        for (int i = 0; i < 4000; ++i) {
            QElapsedTimer t;
            t.start();
            f.stepBack();
            costs.push_back(t.nsecsElapsed() / 1000.0);
            if (i % 10 == 0) QCoreApplication::processEvents();
        }
        std::sort(costs.begin(), costs.end());
        std::printf("Step back alone: median %.1f us\n", costs[costs.size() / 2]);
    }

    // Where the time of a Step goes.
    const auto median = [](auto&& body) {
        std::vector<double> c;
        for (int i = 0; i < 2000; ++i) {
            QElapsedTimer t;
            t.start();
            body(i);
            c.push_back(t.nsecsElapsed() / 1000.0);
            if (i % 50 == 0) QCoreApplication::processEvents();
        }
        std::sort(c.begin(), c.end());
        return c[c.size() / 2];
    };
    // The instruction and its register lines, without the current instruction's selection and
    // status (measured on their own below).
    const auto execute = [&] {
        (void)b.m().step();
        f.view().registersWritten(b.m().takeWrittenRegisters());
    };
    std::printf("  execute only %.1f us\n", median([&](int) { execute(); }));
    std::printf("  register line %.1f us\n", median([&](int i) {
                    b.m().loadRegister(AL, int16_t(i & 0x7F));
                    f.view().registersWritten(1u << AL);
                    f.view().resetRegisterHighlights();
                }));
    std::printf("  status line %.1f us\n", median([&](int i) {
                    f.view().showStatus(RunnerStatus{StatusKind::Plain, i & 1 ? "INC AL" : "MOV [BL],AL", {}});
                }));
    std::printf("  selection %.1f us\n", median([&](int i) { f.view().selectSource(SourceSpan{i & 1 ? 50 : 60, 6}); }));
    std::printf("  memory views %.1f us\n", median([&](int) {
                    execute();
                    f.refreshMemoryViews();
                }));
    // The heap the history takes from empty to full (10,000 steps), and when full (the oldest steps
    // drop): a program that writes the screen and walks the snake, with the VDU, maze and RAM windows up.
    Bench::click(f.ui().editButton);
    f.ui().sourceEditor->selectAll();
    b.type({"START:\tMOV BL,C0", "AGAIN:\tINC AL", "\tMOV [BL],AL", "\tPUSH AL", "\tMOV AL,4F", "\tOUT 04",
            "\tMOV AL,8F", "\tOUT 04", "\tPOP AL", "\tINC BL", "\tJNZ AGAIN", "\tJMP START", "\tEND"});
    Bench::click(f.ui().assembleButton);
    if (!b.m().noError()) {
        std::fprintf(stderr, "assembly failed: %s\n", qPrintable(b.status()));
        return 1;
    }
    f.setOneWindowAtATime(false);
    for (DeviceId id : {DeviceId::Vdu, DeviceId::Maze}) b.wb->windows.showPeripheral(id);
    b.wb->windows.showPeripheral(Peripheral::Ram());
    for (int i = 0; i < 200; ++i) f.step(); // the windows' first pictures and caches
    Bench::click(f.ui().assembleButton);    // an empty history
    QCoreApplication::processEvents();
    const size_t empty = HeapInUse();
    for (int i = 0; i < 10000; ++i) {
        f.step();
        if (i % 50 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const size_t full = HeapInUse();
    for (int i = 0; i < 30000; ++i) { // past a compaction of the trail too
        f.step();
        if (i % 50 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const size_t later = HeapInUse();
    std::printf("history of %zu steps (trail %zu heads): heap %.2f MB more than empty; 30,000 steps later %+.2f MB\n",
                f.history().size(), b.runner().devices().model<MazeModel>().trail().size(),
                (double(full) - double(empty)) / 1e6, (double(later) - double(full)) / 1e6);
    zoomSteps(b, "");
    return 0;
}
