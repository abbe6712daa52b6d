#include "labs/LabCheck.h"

#include <algorithm>
#include <array>

#include "labs/Reports.h"
#include "machine/RegisterText.h"

namespace ferrule {

namespace {

constexpr std::array<int16_t, kLabFlagCount> kFlagBits = {kFlagI, kFlagS, kFlagO, kFlagZ};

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
    screen.erase(screen.find_last_not_of(' ') + 1);
    return screen;
}

std::string Vdu(const Machine& m, const Expectation& e) {
    if (!e.vdu) return {};
    const std::string screen = Screen(m);
    if (screen == *e.vdu) return {};
    return "VDU reads \"" + Latin1Text(screen) + "\", expected \"" + Latin1Text(*e.vdu) + "\"";
}

std::string Outputs(const std::vector<PortOutput>& outputs, const Expectation& e) {
    for (const ExpectedBytes& port : e.out) {
        std::vector<uint8_t> written;
        for (const PortOutput& o : outputs)
            if (o.port == port.at) written.push_back(o.byte);
        const std::string name = "OUT " + Hex2(port.at);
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

std::string Devices(const DeviceBank& d, const Expectation& e) {
    for (const DeviceExpectation& expected : e.devices)
        if (std::string difference = d.table().row(expected.device).labDifference(d, expected.value);
            !difference.empty())
            return difference;
    return {};
}

} // namespace

size_t SourceCheck::passed() const {
    return static_cast<size_t>(std::count_if(cases.begin(), cases.end(), [](const CaseResult& c) { return c.passed; }));
}

std::string FirstDifference(const Runner& runner, const std::vector<PortOutput>& outputs, const BatchRunResult& run,
                            const Expectation& expect) {
    const Machine& m = runner.machine();
    if (expect.status && run.end != *expect.status)
        return "status is " + std::string(RunEndName(run.end)) + ", expected " +
               std::string(RunEndName(*expect.status));
    for (const std::string& difference : {Registers(m, expect), Flags(m, expect), Ram(m, expect), Vdu(m, expect),
                                          Outputs(outputs, expect), Devices(runner.devices(), expect)})
        if (!difference.empty()) return difference;
    if (expect.maxSteps && run.steps > *expect.maxSteps)
        return "took " + Count(run.steps, "step", "steps") + ", at most " + std::to_string(*expect.maxSteps);
    return {};
}

CaseResult CheckCase(const LabCase& labCase, const SourceFile& source) {
    Runner runner;
    if (!runner.assemble(source.bytes, source.length)) return {false, runner.statusText()};
    return RunCase(runner, labCase);
}

CaseResult RunCase(Runner& runner, const LabCase& labCase) {
    runner.restartProgram();
    std::vector<PortOutput> outputs;
    runner.setOutputLog(&outputs);
    const BatchRunResult run = RunBatch(runner, labCase.run);
    runner.setOutputLog(nullptr);
    std::string difference = FirstDifference(runner, outputs, run, labCase.expect);
    const bool passed = difference.empty();
    return {passed, std::move(difference)};
}

std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name) {
    Runner runner;
    return CheckProgram(lab, source, name, runner);
}

std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name,
                                     Runner& runner) {
    std::vector<CaseResult> results;
    results.reserve(lab.cases.size());
    if (source.cut()) {
        results.assign(lab.cases.size(), CaseResult{false, BlockReadMessage(name)});
        return results;
    }
    // A source that does not assemble fails every case with the assembler's message.
    if (!runner.assemble(source.bytes, source.length)) {
        results.assign(lab.cases.size(), CaseResult{false, runner.statusText()});
        return results;
    }
    for (const LabCase& c : lab.cases) results.push_back(RunCase(runner, c));
    return results;
}

} // namespace ferrule
