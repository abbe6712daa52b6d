#pragma once
// The pace and the stops of a continuous run, apart from the windows: how many steps a tick of the
// CPU clock owes, and whether the run stops in front of the next instruction (the target of Run to
// cursor, or a breakpoint; never the instruction the run starts from).

#include <QElapsedTimer>
#include <QtGlobal>
#include <optional>

namespace ferrule {

class RunController {
public:
    // A run starts in front of the instruction at ip; Run to cursor gives the address it stops at.
    void start(int ip, std::optional<int> target);

    enum class Stop { None, AtTarget, AtBreakpoint };
    // Before each instruction of a run, IP at ip: where the run stops, if it does.
    [[nodiscard]] Stop stopBefore(int ip, bool breakpointThere);

    // A tick comes late while a frame paints, and the clock drops the ticks it missed: the steps they
    // owed are made up at this tick, a few at most, so that a run keeps the clock's pace. After a
    // longer hold-up (a window moved, a box shown) the count starts afresh instead.
    [[nodiscard]] qint64 stepsOwed(int interval);
    void stepMade() { ++paceSteps_; }
    void tickEnded(bool stillRunning) { paceRunning_ = stillRunning; }

private:
    std::optional<int> runStartIP_; // the instruction a run starts from: it never stops there
    std::optional<int> runTarget_;  // Run to cursor stops when IP reaches this address

    // Steps made since paceClock_ started at paceInterval_. A hold-up of up to one display frame
    // (16 ms) is made up; a longer one starts the count afresh.
    static constexpr qint64 kMaxStepsPerTick = 8;
    QElapsedTimer paceClock_;
    qint64 paceSteps_ = 0;
    int paceInterval_ = 0;
    bool paceRunning_ = false; // the machine ran after the last tick
};

} // namespace ferrule
