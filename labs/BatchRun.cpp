/*
 * Runs an assembled program to its end without a window, counting instructions and giving timer
 * and device ticks at set counts. RunBatch goes instruction by instruction when a trace listens or
 * a key is read, and otherwise lets the machine run up to the next tick or the step limit,
 * whichever is nearer. ParseKeys makes the key queue that such a run takes from, and DeviceLines
 * describes the devices' state.
 */
#include "labs/BatchRun.h"

#include <algorithm>
#include <array>

namespace ferrule {

namespace {

constexpr uint8_t kEscape = 27;
constexpr uint8_t kEnter = 13;

// In the order of the RunEnd enumerators: RunEndName uses the enumerator as the index and
// RunEndNamed casts the index back.
constexpr std::array<std::string_view, 6> kRunEndNames = {"halted",  "error",  "divide-by-zero",
                                                          "stopped", "no-key", "step-limit"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end that a step's result other than Executed and WaitsForKey makes of the run.
RunEnd EndOf(StepResult result) {
    // RunBatch goes on after Executed and WaitsForKey and does not ask for their end; they are
    // listed so that the switch names every case it handles.
    switch (result) {
    case StepResult::Error: return RunEnd::Error;
    case StepResult::Halted: return RunEnd::Halted;
    case StepResult::DivideByZero: return RunEnd::DivideByZero;
    case StepResult::Stopped:
    case StepResult::Executed:
    case StepResult::WaitsForKey: break;
    }
    return RunEnd::Stopped;
}

} // namespace

std::string_view RunEndName(RunEnd end) { return kRunEndNames[static_cast<size_t>(end)]; }

std::optional<RunEnd> RunEndNamed(std::string_view name) {
    for (size_t i = 0; i < kRunEndNames.size(); ++i)
        if (kRunEndNames[i] == name) return static_cast<RunEnd>(i);
    return std::nullopt;
}

BatchRunResult RunBatch(Runner& runner, const BatchRunOptions& options, BatchTrace* trace) {
    Machine& m = runner.machine();
    m.setRunning(runner.hasProgram() && m.noError()); // StartRun
    // Locals, so that the steps between two ticks cost no more than in a loop of its own.
    const uint64_t limit = options.stepLimit, timer = options.timerPeriod;
    DeviceBank& devices = runner.devices();
    const std::vector<DeviceTickPeriod>& ticks = options.deviceTicks;
    // Points into options.keys, so the options must stay unchanged while the run lasts.
    const uint8_t* nextKey = options.keys.data();
    const uint8_t* const lastKey = nextKey + options.keys.size();
    uint64_t steps = 0;
    const auto ended = [&steps](RunEnd end) { return BatchRunResult{end, steps}; };
    while (true) {
        // Checked before a step and after the ticks of the last one. A limit of 0 executes
        // nothing, and a HALT that is exactly the last step allowed still ends as Halted, since
        // that return comes first.
        if (steps >= limit) return ended(RunEnd::StepLimit);
        StepResult result;
        if (m.nextReadsKeyboard()) {
            // IN 00: the next key typed, if one is left.
            if (nextKey == lastKey) return ended(RunEnd::NoKey);
            const uint8_t c = *nextKey++;
            // Taken before the step, because the step moves ip on and the trace wants the address
            // of the instruction executed.
            const int at = m.ip();
            result = runner.stepWithKey(c == kEscape ? std::nullopt : std::optional<uint8_t>(c));
            ++steps;
            if (trace) trace->stepped(runner, at);
        } else if (trace) {
            const int at = m.ip();
            result = runner.step();
            ++steps;
            trace->stepped(runner, at);
        } else {
            // The distance to the nearest event. With limit 10000, timer 100, a device period of
            // 30 and 250 steps done, these are 9750, 50 and 20, so 20 instructions run. It is at
            // least 1, as a remainder is smaller than its period; a device period of 0 would
            // divide by zero.
            uint64_t stretch = limit - steps;
            if (timer > 0) stretch = std::min(stretch, timer - steps % timer);
            for (const DeviceTickPeriod& t : ticks) stretch = std::min(stretch, t.period - steps % t.period);
            uint64_t executed = 0;
            result = runner.run(stretch, executed);
            steps += executed;
            // An IN 00 came up within the stretch: back to the top, where the step limit is
            // checked again before a key is taken.
            if (result == StepResult::WaitsForKey) continue;
        }
        // An instruction that ends the run returns here, so it gets no tick even when its count is
        // a multiple of a period.
        if (result != StepResult::Executed && result != StepResult::WaitsForKey) return ended(EndOf(result));
        if (timer > 0 && steps % timer == 0) {
            // Read before the interrupt changes ip; this is the return address that the trace is
            // told, also when the interrupt was taken with a fault.
            const int pushed = m.ip();
            const InterruptResult irq = runner.timerInterrupt();
            if (irq != InterruptResult::NotTaken && trace) trace->interrupted(pushed);
            if (irq == InterruptResult::TakenWithFault) return ended(RunEnd::Error);
        }
        for (const DeviceTickPeriod& t : ticks)
            if (steps % t.period == 0) devices.table().row(t.device).tick(devices);
    }
}

std::vector<std::string> DeviceLines(const DeviceBank& devices) {
    std::vector<std::string> lines;
    // Ports without a device, and devices without a describe function, add no line; describe fills
    // the new string in place.
    for (int port = 0; port <= 0x0F; ++port)
        if (const DeviceModelRow* row = devices.table().onPort(port); row && row->describe)
            row->describe(devices, lines.emplace_back());
    return lines;
}

std::optional<std::vector<uint8_t>> ParseKeys(std::string_view text) {
    std::vector<uint8_t> keys;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '\\') {
            keys.push_back(c == '\n' ? kEnter : c); // a line break typed is Enter, as the escape \n
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none and
        // makes the text malformed.
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
        case 'e': keys.push_back(kEscape); break;
        case 'n': keys.push_back(kEnter); break;
        case '\\': keys.push_back('\\'); break;
        case 'x': {
            // A digit beyond the end counts as -1, like a wrong one. "\x1B" gives 1 * 16 + 11 =
            // 27, the same key as "\e".
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            keys.push_back(static_cast<uint8_t>(hi * 16 + lo));
            // Skips the two digits; the loop's own ++i then leaves the escape.
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return keys;
}

} // namespace ferrule
