#pragma once
// The history of a run for step back: the last executed instructions, each as a log of what it
// changed (not a copy of the whole machine), newest last. An interrupt taken is an entry of its own.
// When the history is full, the oldest entry drops, so its memory stays bounded.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "devices/DeviceModels.h"
#include "machine/MachineJournal.h"
#include "runner/RunnerStatus.h"

namespace ferrule {

// One step as it can be taken back.
struct StepRecord {
    MachineJournal machine;          // registers, run state, and the cells before their stores
    DeviceId device = DeviceId::Vdu; // the device an OUT wrote to, when deviceUndo holds its state
    DeviceUndo deviceUndo;           // empty (monostate) when the step wrote to no device
    int16_t lastShownIP = 0;         // the runner's last-shown IP before the step
    RunnerStatus status;             // the status line before the step, with its span
    uint8_t highlights = 0;          // the registers highlighted before the step
    size_t listLines = 0;            // the list file's length before the step (error lines follow)
    bool interrupt = false;          // a hardware interrupt, not an instruction
    bool keyTaken = false;           // an IN 00 that took the key below (nullopt: Esc)
    std::optional<uint8_t> key;
};

class StepHistory {
public:
    static constexpr size_t kCapacity = 10000;

    explicit StepHistory(size_t capacity = kCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    [[nodiscard]] size_t size() const { return records_.size(); }
    [[nodiscard]] bool empty() const { return records_.empty(); }
    [[nodiscard]] size_t capacity() const { return capacity_; }
    void clear() { records_.clear(); }
    void push(StepRecord&& record); // the oldest drops when the history is full
    [[nodiscard]] StepRecord takeLast();
    [[nodiscard]] const StepRecord& last() const { return records_.back(); }

private:
    size_t capacity_;
    std::deque<StepRecord> records_;
};

// What a step back did.
struct StepBack {
    bool undone = false;        // false at the start of the history: nothing was taken back
    bool interrupt = false;     // the entry taken back was a hardware interrupt
    bool keyReturned = false;   // it was an IN 00 that had taken a key: stepping forward asks again
    std::optional<uint8_t> key; // that key (nullopt: it was Esc)
};

} // namespace ferrule
