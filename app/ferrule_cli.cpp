// ferrule-cli: assembles a source file and, on request, runs it, without any window; or checks a
// whole class's sources against a lab file (app/cli/CheckCommand.cpp).
//   ferrule-cli list FILE
//   ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N] [--heater N] [--trace]
//   ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [-j N]
// Exit status of list and run: 0 success (list) or ended by HALT/END (run); 1 the assembly failed or
// there was nothing to assemble; 2 wrong arguments, FILE unreadable or output that cannot be
// written; 3 any other end of a run.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CheckCommand.h"
#include "devices/DeviceModels.h"
#include "labs/BatchRun.h"
#include "labs/SourceFile.h"
#include "machine/RegisterText.h"
#include "runner/Runner.h"

using namespace ferrule;

namespace {

// "usage: ... [--timer N] [--heater N] [--trace]": an option for each device that ticks.
std::string Usage() {
    std::string usage = "usage: ferrule-cli list FILE\n"
                        "       ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N]";
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.tickName) usage += std::string(" [--") + row.tickName + " N]";
    return usage + " [--trace]\n";
}

// The device that ticks at --<name> N.
const DeviceModelRow* DeviceTickOption(const std::string& option) {
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.tickName && option == std::string("--") + row.tickName) return &row;
    return nullptr;
}

struct Options {
    std::string command;
    std::string file;
    long long steps = 10000;
    long long timer = 0;
    std::vector<DeviceTickPeriod> deviceTicks;
    bool trace = false;
    std::vector<uint8_t> keys;
};

std::optional<long long> Number(const std::string& s, long long least) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < least) return std::nullopt;
    return n;
}

std::optional<Options> ParseArguments(int argc, char** argv) {
    Options o;
    if (argc < 3) return std::nullopt;
    o.command = argv[1];
    if (o.command != "list" && o.command != "run") return std::nullopt;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (o.command == "run" && a == "--trace") {
            o.trace = true;
        } else if (o.command == "run" && (a == "--steps" || a == "--timer") && hasValue) {
            const auto n = Number(argv[++i], a == "--steps" ? 0 : 1);
            if (!n) return std::nullopt;
            (a == "--steps" ? o.steps : o.timer) = *n;
        } else if (const DeviceModelRow* ticking = DeviceTickOption(a); o.command == "run" && ticking && hasValue) {
            const auto n = Number(argv[++i], 1);
            if (!n) return std::nullopt;
            // Given twice, the last one counts.
            std::erase_if(o.deviceTicks, [&](const DeviceTickPeriod& t) { return t.device == ticking->id; });
            o.deviceTicks.push_back({ticking->id, static_cast<uint64_t>(*n)});
        } else if (o.command == "run" && a == "--keys" && hasValue) {
            auto keys = ParseKeys(argv[++i]);
            if (!keys) return std::nullopt;
            o.keys = std::move(*keys);
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            return std::nullopt;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1) return std::nullopt;
    o.file = files.front();
    return o;
}

// A line of bytes as they are (source text may hold NUL bytes), ended by LF.
void PutLine(std::FILE* f, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
}

// Reads FILE as the Assemble command reads its saved source; nullopt with a message on failure. A
// file longer than the block is assembled from its first block, as the workbench does, and says so.
std::optional<SourceFile> ReadSource(const std::string& path) {
    SourceRead read = ReadSourceFile(path);
    if (!read.file) {
        if (read.error != 0)
            std::fprintf(stderr, "ferrule-cli: cannot read %s: %s\n", path.c_str(), std::strerror(read.error));
        else
            std::fprintf(stderr, "ferrule-cli: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    if (read.file->cut()) PutLine(stderr, BlockReadMessage(path));
    return std::move(read.file);
}

std::string Hex2(int v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

void PrintState(const Runner& r, const std::string& status, long long steps) {
    const Machine& m = r.machine();
    PutLine(stdout, "STATUS " + status);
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
    for (const std::string& line : r.assembler().listFile()) PutLine(stdout, line);
    const bool written = OutputWritten();
    PutLine(stderr, r.statusText()); // the status line stays the last line on stderr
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
    options.stepLimit = static_cast<uint64_t>(o.steps);
    options.timerPeriod = static_cast<uint64_t>(o.timer);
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
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0) return RunCheckCommand(argc - 2, argv + 2);
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    const auto source = ReadSource(options->file);
    if (!source) return 2;
    Runner runner;
    return options->command == "list" ? List(runner, *source) : Run(runner, *source, *options);
}
