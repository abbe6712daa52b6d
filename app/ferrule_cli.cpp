// ferrule-cli: assembles a source file and, on request, runs it, without any window; or checks a
// whole class's sources against a lab file (app/cli/CheckCommand.cpp). The command lines and their
// help: app/cli/CommandLine.*.
//   ferrule-cli list FILE
//   ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N] [--heater N] [--trace]
//   ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [--csv FILE] [--gradescope FILE]
//                     [--student] [-j N]
// Exit status of list and run: 0 success (list) or ended by HALT/END (run); 1 the assembly failed or
// there was nothing to assemble; 2 wrong arguments, FILE unreadable or output that cannot be
// written; 3 any other end of a run.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CheckCommand.h"
#include "app/cli/CommandLine.h"
#include "devices/DeviceModels.h"
#include "labs/BatchRun.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"
#include "labs/SourceFile.h"
#include "machine/RegisterText.h"
#include "runner/Runner.h"

using namespace ferrule;

namespace {

const std::vector<OptionSpec> kListOptions = {{"help", 'h', false}, {"version", 0, false}};
enum RunOption : size_t { OptHelp, OptVersion, OptSteps, OptKeys, OptTimer, kFirstTickOption };

// run's options: the fixed ones, then --<name> N for each device with a timer of its own (the
// heater), in the rows' order, then --trace.
std::vector<OptionSpec> MakeRunOptions() {
    std::vector<OptionSpec> o = {
        {"help", 'h', false}, {"version", 0, false}, {"steps", 0, true}, {"keys", 0, true}, {"timer", 0, true}};
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.tickName) o.push_back({row.tickName, 0, true});
    o.push_back({"trace", 0, false});
    return o;
}
const std::vector<OptionSpec> kRunOptions = MakeRunOptions();
const size_t kTraceOption = kRunOptions.size() - 1;

// The device that ticks at the run option of this index; null for another option.
const DeviceModelRow* TickingDevice(size_t option) {
    if (option < kFirstTickOption || option >= kTraceOption) return nullptr;
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.tickName && std::strcmp(kRunOptions[option].name, row.tickName) == 0) return &row;
    return nullptr;
}

struct Options {
    std::string command;
    std::string file;
    uint64_t steps = kDefaultStepLimit;
    uint64_t timer = 0;
    std::vector<DeviceTickPeriod> deviceTicks;
    bool trace = false;
    std::vector<uint8_t> keys;
};

// Prints the help or the version to stdout; the exit status.
int PrintAndExit(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
}

// The options of list and run; nullopt with the exit status in status when the command does not go
// on (help, version, a wrong command line).
std::optional<Options> ParseArguments(const std::vector<std::string>& args, int& status) {
    status = kUsageError;
    Options o;
    o.command = args[0];
    const auto parsed = ParseOptions(args, o.command == "run" ? kRunOptions : kListOptions);
    if (!parsed) return std::nullopt;
    for (const ParsedOption& option : parsed->options)
        if (option.entry == OptHelp || option.entry == OptVersion) {
            status = PrintAndExit(option.entry == OptHelp ? HelpText() : VersionText() + "\n");
            return std::nullopt;
        }
    for (const ParsedOption& option : parsed->options) {
        const std::string name = std::string("--") + kRunOptions[option.entry].name;
        if (option.entry == kTraceOption) {
            o.trace = true;
        } else if (option.entry == OptKeys) {
            auto keys = ParseKeys(option.value);
            if (!keys) {
                UsageError("--keys hold a bad escape (\\e, \\n, \\\\ and \\xHH are known)");
                return std::nullopt;
            }
            o.keys = std::move(*keys);
        } else if (option.entry == OptSteps || option.entry == OptTimer || TickingDevice(option.entry)) {
            const auto n = WholeNumber(option.value, 1, kMaxLabSteps);
            if (!n) {
                UsageError(RangeMessage(name, 1, kMaxLabSteps, option.value));
                return std::nullopt;
            }
            if (option.entry == OptSteps) {
                o.steps = *n;
            } else if (option.entry == OptTimer) {
                o.timer = *n;
            } else {
                // Given twice, the last one counts.
                const DeviceId device = TickingDevice(option.entry)->id;
                std::erase_if(o.deviceTicks, [&](const DeviceTickPeriod& t) { return t.device == device; });
                o.deviceTicks.push_back({device, *n});
            }
        }
    }
    if (parsed->operands.size() != 1) {
        UsageError(parsed->operands.empty()
                       ? o.command + " needs a FILE"
                       : o.command + " takes one FILE, not " + std::to_string(parsed->operands.size()));
        return std::nullopt;
    }
    o.file = parsed->operands.front();
    return o;
}

// A line of bytes as they are (source text may hold NUL bytes), ended by LF.
void PutLine(std::FILE* f, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
}

// Reads FILE as the Assemble command reads its saved source; nullopt with a message on failure. A
// file longer than the block is assembled from its first block, as the workbench does, and says so.
// "-" is standard input.
std::optional<SourceFile> ReadSource(const std::string& path) {
    SourceRead read = path == "-" ? ReadStandardInput() : ReadSourceFile(path);
    const std::string shown = EscapeControls(path);
    if (!read.file) {
        std::string line = "ferrule-cli: cannot read " + shown;
        if (read.notRegular)
            line += ": not a regular file";
        else if (read.error != 0)
            line += std::string(": ") + std::strerror(read.error);
        PutLine(stderr, line);
        return std::nullopt;
    }
    if (read.file->cut()) PutLine(stderr, BlockReadMessage(shown));
    return std::move(read.file);
}

// Text that holds a source's bytes (a list line, a status naming a token), its control bytes as
// \xHH, so that a source cannot drive the terminal; the list file's tabs stay.
std::string Shown(const std::string& text) { return EscapeControlBytes(text, true); }

std::string Hex2(int v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

void PrintState(const Runner& r, const std::string& status, long long steps) {
    const Machine& m = r.machine();
    PutLine(stdout, "STATUS " + Shown(status));
    std::printf("STEPS %lld\n", steps);
    for (int i = AL; i <= SR; ++i) std::printf("%s\n", RegisterLine(i, m.reg(i)).c_str());
    for (const std::string& device : DeviceLines(r.devices())) std::printf("%s\n", device.c_str());
    std::string line;
    for (int row = 0; row < 256; row += 16) {
        line = Hex2(row) + ":";
        for (int a = row; a < row + 16; ++a) {
            line += ' ';
            line += m.cellState(a) == CellState::Empty ? "--" : m.cellHex(a);
        }
        std::printf("%s\n", line.c_str());
    }
}

// stdout written to the end; otherwise "ferrule-cli: cannot write output." on stderr.
bool OutputWritten() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fputs("ferrule-cli: cannot write output.\n", stderr);
    return false;
}

int List(Runner& r, const SourceFile& src) {
    const bool ok = r.assemble(src.bytes, src.length);
    for (const std::string& line : r.assembler().listFile()) PutLine(stdout, Shown(line));
    const bool written = OutputWritten();
    PutLine(stderr, Shown(r.statusText())); // the status line stays the last line on stderr
    if (!written) return 2;
    return ok ? 0 : 1;
}

// Each traced step: the OUT it made to a device, then its address and the registers after it.
class TraceLines : public BatchTrace {
public:
    void stepped(const Runner& r, int at) override {
        const Machine& m = r.machine();
        if (const auto& out = r.lastOutput(); out && r.devices().table().onPort(out->port))
            std::printf("OUT %s %s\n", Hex2(out->port).c_str(), Hex2(out->byte).c_str());
        std::printf("T %s", Hex2(at).c_str());
        for (int i = AL; i <= SR; ++i) std::printf(" %s", Hex2(m.reg(i)).c_str());
        std::printf("\n");
    }
    void interrupted(int pushed) override { std::printf("IRQ %s\n", Hex2(pushed).c_str()); }
};

std::string StatusLine(const Runner& r, RunEnd end) {
    switch (end) {
    case RunEnd::Halted: return "END  Program has halted.";
    case RunEnd::Error: return r.statusText();
    case RunEnd::DivideByZero: return "Divide by zero error.";
    case RunEnd::Stopped: return "STOPPED";
    case RunEnd::NoKey: return "NO KEY";
    case RunEnd::StepLimit: break;
    }
    return "STEP LIMIT";
}

// A continuous run (labs/BatchRun.h), then the state it ended in.
int Run(Runner& r, const SourceFile& src, const Options& o) {
    if (!r.assemble(src.bytes, src.length)) {
        PrintState(r, r.statusText(), 0);
        return OutputWritten() ? 1 : 2;
    }
    BatchRunOptions options;
    options.stepLimit = o.steps;
    options.timerPeriod = o.timer;
    options.deviceTicks = o.deviceTicks;
    options.keys = o.keys;
    TraceLines trace;
    const BatchRunResult result = RunBatch(r, options, o.trace ? &trace : nullptr);
    PrintState(r, StatusLine(r, result.end), static_cast<long long>(result.steps));
    if (!OutputWritten()) return 2;
    return result.end == RunEnd::Halted ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(UsageText().c_str(), stderr);
        return kUsageError;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") return PrintAndExit(HelpText());
    if (command == "--version") return PrintAndExit(VersionText() + "\n");
    if (command == "check") return RunCheckCommand(args);
    if (command != "list" && command != "run") {
        if (command.size() > 1 && command[0] == '-') return UsageError("unknown option '" + command + "'");
        return UsageError("unknown command '" + command + "' (list, run or check)");
    }
    int status = kUsageError;
    const auto options = ParseArguments(args, status);
    if (!options) return status;
    const auto source = ReadSource(options->file);
    if (!source) return 2;
    Runner runner;
    return options->command == "list" ? List(runner, *source) : Run(runner, *source, *options);
}
