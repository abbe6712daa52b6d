/*
 * Steps join and leave at the back, newest first; overflow drops the front.
 */
#include "runner/StepHistory.h"

#include <utility>

namespace ferrule {

void StepHistory::push(StepRecord&& record) {
    if (records_.size() >= capacity_) records_.pop_front();
    records_.push_back(std::move(record));
}

StepRecord StepHistory::takeLast() {
    // The caller must rule out an empty history first, as stepBack does.
    StepRecord record = std::move(records_.back());
    records_.pop_back();
    return record;
}

} // namespace ferrule
