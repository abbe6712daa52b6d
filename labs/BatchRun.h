#pragma once
// A continuous run without any window, as the batch tool and the lab checks make it: clock ticks back
// to back, each one step; a hardware-timer tick, and a tick of each device with a timer of its own
// (the heater), after every N-th instruction; the keys typed at IN 00 taken from a queue; and a step
// limit. It is the one run loop of both, so a lab
// case ends exactly where `ferrule-cli run` ends with the same options.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/Runner.h"

namespace ferrule {

inline constexpr uint64_t kDefaultStepLimit = 10000;

// How a run ended.
enum class RunEnd : uint8_t {
    Halted,       // HALT or END
    Error,        // an error stop (the runner's status text holds the message)
    DivideByZero, // DIV or MOD by zero
    Stopped,      // the snake met the edge, or Esc answered IN 00
    NoKey,        // IN 00 with no key left to type
    StepLimit,    // the step limit was reached first
};

// The lab file's word for an end: "halted", "error", "divide-by-zero", "stopped", "no-key",
// "step-limit".
[[nodiscard]] std::string_view RunEndName(RunEnd end);
[[nodiscard]] std::optional<RunEnd> RunEndNamed(std::string_view name);

struct DeviceTickPeriod {
    DeviceId device;
    uint64_t period = 0; // N >= 1
    friend bool operator==(const DeviceTickPeriod&, const DeviceTickPeriod&) = default;
};

struct BatchRunOptions {
    uint64_t stepLimit = kDefaultStepLimit;
    uint64_t timerPeriod = 0; // a hardware-timer tick after every N-th instruction; 0: none
    // A tick of a device's own timer (the heater's) after every N-th instruction, by device; a
    // device not named has none.
    std::vector<DeviceTickPeriod> deviceTicks;
    std::vector<uint8_t> keys; // typed at IN 00 in order; 27 (Esc) ends the run as Esc does
};

// Told of every step of a traced run (which then steps one instruction at a time).
class BatchTrace {
public:
    virtual ~BatchTrace() = default;
    // An instruction at address at has executed (or ended the run).
    virtual void stepped(const Runner& runner, int at) = 0;
    // The hardware-timer interrupt was taken; pushed is the return address it pushed.
    virtual void interrupted(int pushed) = 0;
};

struct BatchRunResult {
    RunEnd end = RunEnd::StepLimit;
    uint64_t steps = 0; // instructions executed, the one that ended the run included
};

// Runs the program the runner has just assembled, from StartRun to its end. Without a trace and
// without a display, the steps between two ticks run as one stretch of the machine.
BatchRunResult RunBatch(Runner& runner, const BatchRunOptions& options, BatchTrace* trace = nullptr);

// The batch tool's lines about the devices after a run, in the order of their ports ("LIGHTS 84",
// "SEVSEG FA 0B", ...): each device's own line (its traits' describe).
[[nodiscard]] std::vector<std::string> DeviceLines(const DeviceBank& devices);

// The keys of --keys and of a lab case: \e Esc, \n Enter, \\ a backslash, \xHH any character code;
// a line feed as it is also stands for Enter; every other character stands for its own code.
// nullopt when an escape is malformed.
[[nodiscard]] std::optional<std::vector<uint8_t>> ParseKeys(std::string_view text);

} // namespace ferrule
