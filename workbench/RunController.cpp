/*
 * Decides where a continuous run stops and how many steps a tick owes, from state kept between
 * calls.
 */
#include "workbench/RunController.h"

namespace ferrule {

void RunController::start(int ip, std::optional<int> target) {
    runStartIP_ = ip;
    runTarget_ = target;
}

RunController::Stop RunController::stopBefore(int ip, bool breakpointThere) {
    // The instruction the run starts from runs, breakpoint or not: Continue moves on.
    const bool startsHere = runStartIP_ && *runStartIP_ == ip;
    // Cleared at the first check, so a loop back to this address can stop there.
    runStartIP_.reset();
    if (startsHere) return Stop::None;
    if (runTarget_ && *runTarget_ == ip) {
        runTarget_.reset();
        return Stop::AtTarget;
    }
    if (!breakpointThere) return Stop::None;
    runTarget_.reset();
    return Stop::AtBreakpoint;
}

qint64 RunController::stepsOwed(int interval) {
    interval = qMax(1, interval);
    if (!paceRunning_ || interval != paceInterval_) {
        paceClock_.start();
        paceSteps_ = 0;
        paceInterval_ = interval;
    }
    // Rounded, plus the step due at time zero: interval 10 with 24 ms elapsed gives 29 / 10 + 1 =
    // 3.
    const qint64 due = (paceClock_.elapsed() + interval / 2) / interval + 1;
    const qint64 owed = due - paceSteps_;
    if (owed > kMaxStepsPerTick) {
        paceClock_.start();
        paceSteps_ = 0;
        // The step due at time zero of the new count.
        return 1;
    }
    return owed;
}

} // namespace ferrule
