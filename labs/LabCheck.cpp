/*
 * Runs a lab's cases on an assembled program and puts into words the first thing that differs from
 * what a case expects. CheckProgram assembles a source once, then RunCase restarts it for each
 * case, lays the given values over the machine, runs it with an output log and passes the outcome
 * to FirstDifference. The small comparing functions share one convention: an empty string means no
 * difference, and an expectation left unset is not compared. A case passes exactly when the final
 * string is empty.
 */
#include "labs/LabCheck.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "devices/DeviceModels.h"
#include "labs/Reports.h"
#include "machine/RegisterText.h"

namespace ferrule {

namespace {

// Indexed together with kLabFlagNames and the flags of a case, so the order I, S, O, Z must be the
// same in all of them.
constexpr std::array<int16_t, kLabFlagCount> kFlagBits = {kFlagI, kFlagS, kFlagO, kFlagZ};

// Shows the low eight bits alone: 10 gives "0A", and 266 gives "0A" as well.
std::string Hex2(int v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

std::string Count(uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Registers(const Machine& m, const Expectation& e) {
    for (size_t i = 0; i < e.registers.size(); ++i) {
        if (!e.registers[i]) continue;
        // Reduced to eight bits before comparing, so that a register holding -1 counts as FF.
        const int is = m.reg(static_cast<int>(i)) & 0xFF;
        if (is != *e.registers[i])
            return std::string(kRegisterNames[i]) + " is " + Hex2(is) + ", expected " + Hex2(*e.registers[i]);
    }
    return {};
}

std::string Flags(const Machine& m, const Expectation& e) {
    for (size_t i = 0; i < e.flags.size(); ++i) {
        if (!e.flags[i]) continue;
        const bool is = (m.reg(SR) & kFlagBits[i]) != 0;
        if (is != *e.flags[i])
            return std::string("flag ") + kLabFlagNames[i] + " is " + (is ? "set" : "clear") + ", expected " +
                   (*e.flags[i] ? "set" : "clear");
    }
    return {};
}

std::string Ram(const Machine& m, const Expectation& e) {
    for (const ExpectedBytes& entry : e.ram)
        for (size_t k = 0; k < entry.bytes.size(); ++k) {
            // Bytes of an entry lie one after another from `at`: with `at` C0, a wrong third byte
            // is reported as RAM[C2].
            const int address = entry.at + static_cast<int>(k);
            const int is = m.readRam(address) & 0xFF;
            if (is != entry.bytes[k])
                return "RAM[" + Hex2(address) + "] is " + Hex2(is) + ", expected " + Hex2(entry.bytes[k]);
        }
    return {};
}

// The screen's 64 characters as one text; trailing blanks of the whole do not count.
std::string Screen(const Machine& m) {
    std::string screen;
    for (int a = kScreenStart; a <= 0xFF; ++a) screen += static_cast<char>(m.readRam(a) & 0xFF);
    // On a blank screen find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    screen.erase(screen.find_last_not_of(' ') + 1);
    return screen;
}

// The expected text is compared as it stands and must come without trailing blanks, since Screen
// has removed them from its side. Latin1Text is applied for the message, not for the comparison.
std::string Vdu(const Machine& m, const Expectation& e) {
    if (!e.vdu) return {};
    const std::string screen = Screen(m);
    if (screen == *e.vdu) return {};
    return "VDU reads \"" + Latin1Text(screen) + "\", expected \"" + Latin1Text(*e.vdu) + "\"";
}

std::string Outputs(const std::vector<PortOutput>& outputs, const Expectation& e) {
    for (const ExpectedBytes& port : e.out) {
        // The log mixes all ports; this picks the bytes of one port in the order they were
        // written.
        std::vector<uint8_t> written;
        for (const PortOutput& o : outputs)
            if (o.port == port.at) written.push_back(o.byte);
        const std::string name = "OUT " + Hex2(port.at);
        // Bytes present on both sides are compared before the lengths. Written 01 02 03 against
        // expected 01 05 reports "#2 is 02, expected 05"; written 01 alone reports "wrote 1 byte,
        // expected 2". An expectation without bytes demands that nothing was written.
        const size_t common = std::min(written.size(), port.bytes.size());
        for (size_t k = 0; k < common; ++k)
            if (written[k] != port.bytes[k])
                return name + " #" + std::to_string(k + 1) + " is " + Hex2(written[k]) + ", expected " +
                       Hex2(port.bytes[k]);
        if (written.size() != port.bytes.size())
            return name + " wrote " + Count(written.size(), "byte", "bytes") + ", expected " +
                   std::to_string(port.bytes.size());
    }
    return {};
}

// Each device's own difference (its traits' labDifference), told whether the run wrote to its
// port: a device never written still shows its start state, and its difference says so.
std::string Devices(const DeviceBank& d, const std::vector<PortOutput>& outputs, const Expectation& e) {
    for (const DeviceExpectation& expected : e.devices) {
        const DeviceModelRow& row = d.table().row(expected.device);
        // Decided by port number: one logged byte on the device's port is enough.
        const bool written =
            std::any_of(outputs.begin(), outputs.end(), [&row](const PortOutput& o) { return o.port == row.port; });
        if (std::string difference = row.labDifference(d, expected.value, written); !difference.empty())
            return difference;
    }
    return {};
}

// How a run ended as a difference names it: an error with its status text, a missing key after the
// keys the case gave.
std::string EndText(const Runner& runner, RunEnd end, size_t keysGiven) {
    // Gives for example "no-key after 2 keys"; the number is that of the keys the case supplied.
    std::string text(RunEndName(end));
    if (end == RunEnd::Error) text += " (" + runner.statusText() + ")";
    if (end == RunEnd::NoKey) text += " after " + Count(keysGiven, "key", "keys");
    return text;
}

// Whether the run stopped within max_steps: one cut by the step limit or left waiting for a key
// never stopped, however few steps it ran.
std::string Steps(const BatchRunResult& run, const Expectation& e) {
    if (!e.maxSteps) return {};
    const std::string most = ", at most " + std::to_string(*e.maxSteps);
    // The two ends that are no stop come before the count, so a run cut at 40 steps fails a
    // maximum of 50 although 40 is less. For the other ends, exactly the maximum still passes.
    if (run.end == RunEnd::StepLimit) return "did not stop: ran " + Count(run.steps, "step", "steps") + most;
    if (run.end == RunEnd::NoKey)
        return "did not stop: waits for a key after " + Count(run.steps, "step", "steps") + most;
    if (run.steps > *e.maxSteps) return "took " + Count(run.steps, "step", "steps") + most;
    return {};
}

// The line of the saved source that holds position at: CR LF, a lone CR and a lone LF each end one.
int LineOf(std::string_view bytes, int at) {
    int line = 1;
    // Positions below 0 or beyond the end are pulled into the text, so they give the first or the
    // last line.
    const size_t end = std::min(bytes.size(), static_cast<size_t>(std::max(at, 0)));
    for (size_t i = 0; i < end; ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
    return line;
}

} // namespace

size_t SourceCheck::passed() const {
    return static_cast<size_t>(std::count_if(cases.begin(), cases.end(), [](const CaseResult& c) { return c.passed; }));
}

int SourceCheck::points(const Lab& lab) const {
    int sum = 0;
    // Pairs results and lab cases by index, stopping at the shorter list; a case earns its full
    // points or none.
    for (size_t i = 0; i < cases.size() && i < lab.cases.size(); ++i)
        if (cases[i].passed) sum += lab.cases[i].points;
    return sum;
}

std::string FirstDifference(const Runner& runner, const std::vector<PortOutput>& outputs, const BatchRunResult& run,
                            const Expectation& expect, size_t keysGiven) {
    const Machine& m = runner.machine();
    // The error text matters when the run ended in Error, an error is expected and the case gives
    // a text; without an expected status neither is compared.
    const bool statusDiffers =
        expect.status && (run.end != *expect.status ||
                          (run.end == RunEnd::Error && expect.error && runner.statusText() != *expect.error));
    if (statusDiffers) {
        std::string expected(RunEndName(*expect.status));
        if (expect.error) expected += " (" + *expect.error + ")";
        return "status is " + EndText(runner, run.end, keysGiven) + ", expected " + expected;
    }
    // All six texts are built before the loop starts; their order in the list decides which one is
    // reported. The step maximum comes last, so it is mentioned when everything else agrees.
    for (const std::string& difference : {Registers(m, expect), Flags(m, expect), Ram(m, expect), Vdu(m, expect),
                                          Outputs(outputs, expect), Devices(runner.devices(), outputs, expect)})
        if (!difference.empty()) return difference;
    return Steps(run, expect);
}

void ApplyGiven(Machine& machine, const MachineValues& given) {
    for (size_t i = 0; i < given.registers.size(); ++i)
        if (given.registers[i]) machine.setRegister(static_cast<int>(i), *given.registers[i], false);
    for (size_t i = 0; i < given.flags.size(); ++i)
        if (given.flags[i]) {
            // Flags follow the registers and change one bit of SR each, keeping the others as the
            // program start or an earlier given value left them.
            const auto others = static_cast<int16_t>(machine.reg(SR) & ~kFlagBits[i]);
            machine.setRegister(SR, others | (*given.flags[i] ? kFlagBits[i] : 0), false);
        }
    // Entries are written in their order, so where two cover the same address the later one
    // stands.
    for (const ExpectedBytes& entry : given.ram)
        for (size_t k = 0; k < entry.bytes.size(); ++k)
            machine.writeRam(entry.at + static_cast<int>(k), entry.bytes[k]);
}

std::string AssemblyFault(const Runner& runner, const SourceFile& source) {
    const RunnerStatus& status = runner.status();
    if (!status.span) return status.text;
    return "line " + std::to_string(LineOf(source.bytes, status.span->start)) + ": " + status.text;
}

CaseResult CheckCase(const LabCase& labCase, const SourceFile& source) {
    const auto start = std::chrono::steady_clock::now();
    const auto took = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Runner runner;
    if (!runner.assemble(source.bytes, source.length)) return {false, AssemblyFault(runner, source), true, took()};
    CaseResult result = RunCase(runner, labCase);
    // Replaces the time RunCase measured, so that the assembly is included.
    result.seconds = took();
    return result;
}

// Needs a runner that has already assembled the program. The restart comes before ApplyGiven, so
// that the given values are laid over the restarted program, and the log is attached after both,
// so it is there for the run itself.
CaseResult RunCase(Runner& runner, const LabCase& labCase) {
    const auto start = std::chrono::steady_clock::now();
    runner.restartProgram();
    ApplyGiven(runner.machine(), labCase.given);
    std::vector<PortOutput> outputs;
    runner.setOutputLog(&outputs);
    const BatchRunResult run = RunBatch(runner, labCase.run);
    // The log is a local of this function and the runner is used again for the next case, so the
    // runner must let go of it before this function returns.
    runner.setOutputLog(nullptr);
    std::string difference = FirstDifference(runner, outputs, run, labCase.expect, labCase.run.keys.size());
    // Read before the text is moved into the result.
    const bool passed = difference.empty();
    return {passed, std::move(difference), false,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name) {
    Runner runner;
    return CheckProgram(lab, source, name, runner);
}

std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name,
                                     Runner& runner) {
    std::vector<CaseResult> results;
    results.reserve(lab.cases.size());
    // A source that was cut is not assembled at all; every case fails with the same message.
    if (source.cut()) {
        results.assign(lab.cases.size(), CaseResult{false, BlockReadMessage(name), true, 0});
        return results;
    }
    // A source that does not assemble fails every case with the assembler's message and its line.
    if (!runner.assemble(source.bytes, source.length)) {
        results.assign(lab.cases.size(), CaseResult{false, AssemblyFault(runner, source), true, 0});
        return results;
    }
    // Each case starts with a restart in RunCase, so one assembly serves them all. Like the early
    // returns above, this leaves one result for each lab case in the same order, which
    // SourceCheck::points relies on.
    for (const LabCase& c : lab.cases) results.push_back(RunCase(runner, c));
    return results;
}

} // namespace ferrule
