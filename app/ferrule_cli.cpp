// ferrule-cli: assembles a source file and, on request, runs it, without any window.
//   ferrule-cli list FILE
//   ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N] [--heater N] [--trace]
// Exit status: 0 success (list) or ended by HALT/END (run); 1 the assembly failed or there was
// nothing to assemble; 2 wrong arguments or FILE unreadable; 3 any other end of a run.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "devices/DeviceModels.h"
#include "machine/RegisterText.h"
#include "runner/Runner.h"

using namespace ferrule;

namespace {

constexpr const char* kUsage =
    "usage: ferrule-cli list FILE\n"
    "       ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N] [--heater N] [--trace]\n";

struct Options {
    std::string command;
    std::string file;
    long long steps = 10000;
    long long timer = 0;
    long long heater = 0;
    bool trace = false;
    std::deque<int> keys;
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

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The keys of --keys: \e Esc, \n Enter, \\ a backslash, \xHH any character code.
std::optional<std::deque<int>> Keys(const std::string& text) {
    std::deque<int> keys;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '\\') {
            keys.push_back(c);
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
        case 'e': keys.push_back(27); break;
        case 'n': keys.push_back(13); break;
        case '\\': keys.push_back('\\'); break;
        case 'x': {
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            keys.push_back(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return keys;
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
        } else if (o.command == "run" && (a == "--steps" || a == "--timer" || a == "--heater") && hasValue) {
            const auto n = Number(argv[++i], a == "--steps" ? 0 : 1);
            if (!n) return std::nullopt;
            (a == "--steps" ? o.steps : a == "--timer" ? o.timer : o.heater) = *n;
        } else if (o.command == "run" && a == "--keys" && hasValue) {
            auto keys = Keys(argv[++i]);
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

struct Source {
    std::string bytes; // the first block of the file, as the assembler reads it
    size_t length = 0; // the whole file's length, standing for the editor's text
};

// Reads FILE as the Assemble command reads its saved source; nullopt with a message on failure.
std::optional<Source> ReadSource(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "ferrule-cli: cannot read %s: %s\n", path.c_str(), std::strerror(EISDIR));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ferrule-cli: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    Source s;
    s.bytes.assign(kReadBlock, '\0');
    in.read(s.bytes.data(), static_cast<std::streamsize>(kReadBlock));
    if (in.bad()) {
        std::fprintf(stderr, "ferrule-cli: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    s.bytes.resize(static_cast<size_t>(in.gcount()));
    s.length = s.bytes.size();
    if (s.length == kReadBlock && in.peek() != std::char_traits<char>::eof()) {
        const auto size = std::filesystem::file_size(path, ec);
        s.length = ec ? kReadBlock + 1 : static_cast<size_t>(size);
    }
    return s;
}

// A line of bytes as they are (source text may hold NUL bytes), ended by LF.
void PutLine(std::FILE* f, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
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
    // The devices in the order of their ports.
    std::string line;
    for (int port = 0; port <= 0x0F; ++port)
        if (const DeviceModelRow* row = DeviceOnPort(port); row && row->describe) {
            row->describe(r.devices(), line);
            std::printf("%s\n", line.c_str());
        }
    for (int row = 0; row < 256; row += 16) {
        line = Hex2(row) + ":";
        for (int a = row; a < row + 16; ++a) {
            line += ' ';
            line += m.cellState(a) == CellState::Empty ? "--" : m.cellHex(a);
        }
        std::printf("%s\n", line.c_str());
    }
}

int List(Runner& r, const Source& src) {
    const bool ok = r.assemble(src.bytes, src.length);
    for (const std::string& line : r.assembler().listFile()) PutLine(stdout, line);
    PutLine(stderr, r.statusText());
    return ok ? 0 : 1;
}

void TraceStep(const Runner& r, int at) {
    const Machine& m = r.machine();
    if (const auto& out = r.lastOutput(); out && DeviceOnPort(out->port))
        std::printf("OUT %s %s\n", Hex2(out->port).c_str(), Hex2(out->byte).c_str());
    std::printf("T %s", Hex2(at).c_str());
    for (int i = AL; i <= SR; ++i) std::printf(" %s", Hex2(m.reg(i)).c_str());
    std::printf("\n");
}

// A continuous run: clock ticks back to back, each one step; hardware-timer and heater ticks after
// every N-th instruction. Between those ticks (and without --trace) the steps run in one stretch.
int Run(Runner& r, const Source& src, const Options& o) {
    if (!r.assemble(src.bytes, src.length)) {
        PrintState(r, r.statusText(), 0);
        return 1;
    }
    Machine& m = r.machine();
    std::deque<int> keys = o.keys;
    m.setRunning(r.hasProgram() && m.noError()); // StartRun
    const auto limit = static_cast<uint64_t>(o.steps);
    const auto timer = static_cast<uint64_t>(o.timer), heater = static_cast<uint64_t>(o.heater);
    uint64_t steps = 0;
    std::string status;
    int exitStatus = 3;
    while (true) {
        if (steps >= limit) {
            status = "STEP LIMIT";
            break;
        }
        StepResult result;
        if (m.nextReadsKeyboard()) {
            // IN 00: the next key typed, if one is left.
            if (keys.empty()) {
                status = "NO KEY";
                break;
            }
            const int c = keys.front();
            keys.pop_front();
            const int at = m.ip();
            result = r.stepWithKey(c == 27 ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(c)));
            ++steps;
            if (o.trace) TraceStep(r, at);
        } else if (o.trace) {
            const int at = m.ip();
            result = r.step();
            ++steps;
            TraceStep(r, at);
        } else {
            uint64_t stretch = limit - steps;
            if (timer > 0) stretch = std::min(stretch, timer - steps % timer);
            if (heater > 0) stretch = std::min(stretch, heater - steps % heater);
            uint64_t executed = 0;
            result = r.run(stretch, executed);
            steps += executed;
            if (result == StepResult::WaitsForKey) continue;
        }
        if (result == StepResult::Error) {
            status = r.statusText();
            break;
        }
        if (result == StepResult::Halted) {
            status = "END  Program has halted.";
            exitStatus = 0;
            break;
        }
        if (result == StepResult::DivideByZero) {
            status = "Divide by zero error.";
            break;
        }
        if (result == StepResult::Stopped) {
            status = "STOPPED";
            break;
        }
        if (timer > 0 && steps % timer == 0) {
            const int pushed = m.ip();
            const InterruptResult irq = r.timerInterrupt();
            if (irq != InterruptResult::NotTaken && o.trace) std::printf("IRQ %s\n", Hex2(pushed).c_str());
            if (irq == InterruptResult::TakenWithFault) {
                status = r.statusText();
                break;
            }
        }
        if (heater > 0 && steps % heater == 0) r.devices().heater.tick();
    }
    PrintState(r, status, static_cast<long long>(steps));
    return exitStatus;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ParseArguments(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const auto source = ReadSource(options->file);
    if (!source) return 2;
    Runner runner;
    const int status = options->command == "list" ? List(runner, *source) : Run(runner, *source, *options);
    std::fflush(stdout);
    return status;
}
