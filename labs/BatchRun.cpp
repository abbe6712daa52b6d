#include "labs/BatchRun.h"

#include <algorithm>
#include <array>

namespace ferrule {

namespace {

constexpr uint8_t kEscape = 27;

constexpr std::array<std::string_view, 6> kRunEndNames = {"halted",  "error",  "divide-by-zero",
                                                          "stopped", "no-key", "step-limit"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end a step's result makes of the run, if it ends it.
std::optional<RunEnd> EndOf(StepResult result) {
    switch (result) {
    case StepResult::Error: return RunEnd::Error;
    case StepResult::Halted: return RunEnd::Halted;
    case StepResult::DivideByZero: return RunEnd::DivideByZero;
    case StepResult::Stopped: return RunEnd::Stopped;
    case StepResult::Executed:
    case StepResult::WaitsForKey: break;
    }
    return std::nullopt;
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
    const uint64_t limit = options.stepLimit, timer = options.timerPeriod, heater = options.heaterPeriod;
    size_t nextKey = 0;
    BatchRunResult out;
    uint64_t& steps = out.steps;
    while (true) {
        if (steps >= limit) {
            out.end = RunEnd::StepLimit;
            return out;
        }
        StepResult result;
        if (m.nextReadsKeyboard()) {
            // IN 00: the next key typed, if one is left.
            if (nextKey >= options.keys.size()) {
                out.end = RunEnd::NoKey;
                return out;
            }
            const uint8_t c = options.keys[nextKey++];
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
            uint64_t stretch = limit - steps;
            if (timer > 0) stretch = std::min(stretch, timer - steps % timer);
            if (heater > 0) stretch = std::min(stretch, heater - steps % heater);
            uint64_t executed = 0;
            result = runner.run(stretch, executed);
            steps += executed;
            if (result == StepResult::WaitsForKey) continue;
        }
        if (const std::optional<RunEnd> end = EndOf(result)) {
            out.end = *end;
            return out;
        }
        if (timer > 0 && steps % timer == 0) {
            const int pushed = m.ip();
            const InterruptResult irq = runner.timerInterrupt();
            if (irq != InterruptResult::NotTaken && trace) trace->interrupted(pushed);
            if (irq == InterruptResult::TakenWithFault) {
                out.end = RunEnd::Error;
                return out;
            }
        }
        if (heater > 0 && steps % heater == 0) runner.devices().heater.tick();
    }
}

std::optional<std::vector<uint8_t>> ParseKeys(std::string_view text) {
    std::vector<uint8_t> keys;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '\\') {
            keys.push_back(c);
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
        case 'e': keys.push_back(kEscape); break;
        case 'n': keys.push_back(13); break;
        case '\\': keys.push_back('\\'); break;
        case 'x': {
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            keys.push_back(static_cast<uint8_t>(hi * 16 + lo));
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return keys;
}

} // namespace ferrule
