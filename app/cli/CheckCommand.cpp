// The check command: reads the lab, finds the sources, makes sure the reports can be written, then
// checks the class in parallel threads and prints a line per source and case in the order of the
// sources, the summary, and the JUnit and JSON reports asked for.

#include "app/cli/CheckCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "labs/ClassCheck.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"

namespace ferrule {

namespace {

constexpr const char* kUsage = "usage: ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [-j N]\n";

struct CheckOptions {
    std::string lab;
    std::vector<std::string> sources;
    std::string junit, json; // empty: no such report
    std::optional<unsigned long long> threads;
};

std::optional<unsigned long long> Count(const std::string& s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    unsigned long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// Options may stand anywhere among the sources; the first other argument is the lab file.
std::optional<CheckOptions> ParseCheckArguments(int argc, char** argv) {
    CheckOptions o;
    std::vector<std::string> plain;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((a == "--junit" || a == "--json") && hasValue) {
            (a == "--junit" ? o.junit : o.json) = argv[++i];
            if ((a == "--junit" ? o.junit : o.json).empty()) return std::nullopt;
        } else if (a == "-j" || (a.size() > 2 && a.compare(0, 2, "-j") == 0)) {
            if (a == "-j" && !hasValue) return std::nullopt;
            o.threads = Count(a == "-j" ? std::string(argv[++i]) : a.substr(2));
            if (!o.threads) return std::nullopt;
        } else if (a.size() > 1 && a[0] == '-') {
            return std::nullopt;
        } else {
            plain.push_back(a);
        }
    }
    if (plain.size() < 2) return std::nullopt;
    o.lab = plain.front();
    o.sources.assign(plain.begin() + 1, plain.end());
    return o;
}

void Message(const std::string& text) {
    const std::string line = "ferrule-cli: " + EscapeControls(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens a report file before any case runs, so that one that cannot be written stops the check.
bool OpenReport(const std::string& path, OutputFile& file) {
    if (path.empty()) return true;
    file.reset(std::fopen(path.c_str(), "wb"));
    if (file) return true;
    Message("cannot write " + path + ": " + std::strerror(errno));
    return false;
}

bool WriteReport(const std::string& path, OutputFile& file, const std::string& text) {
    if (!file) return true;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed) return true;
    Message("cannot write " + path + ": " + std::strerror(errno));
    return false;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int RunCheckCommand(int argc, char** argv) {
    const auto o = ParseCheckArguments(argc, argv);
    if (!o) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (o->threads && *o->threads == 0) {
        Message("-j 0: at least one thread is needed.");
        return 2;
    }
    const LabRead read = ReadLabFile(o->lab);
    if (!read.lab) {
        Message(LabErrorText(o->lab, read.error));
        return 2;
    }
    const Lab& lab = *read.lab;
    const std::vector<std::string> sources = ExpandSources(o->sources);
    if (sources.empty()) {
        Message("no source to check: the folders hold no *.asm file.");
        return 2;
    }
    OutputFile junit, json;
    if (!OpenReport(o->junit, junit) || !OpenReport(o->json, json)) return 2;

    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(std::min<unsigned long long>(o->threads.value_or(processors), 4096));
    std::vector<SourceCheck> checks;
    checks.reserve(sources.size());
    CheckClass(lab, sources, threads, [&](const SourceCheck& check) {
        for (size_t i = 0; i < check.cases.size(); ++i)
            PrintLine(CaseLine(check.source, lab.cases[i].name, check.cases[i]));
        checks.push_back(check);
    });
    const Totals totals = CountResults(checks);
    PrintLine(Summary(checks.size(), lab.cases.size(), totals.passed, totals.failed));

    bool written = WriteReport(o->junit, junit, JUnitReport(lab, checks));
    written = WriteReport(o->json, json, JsonReport(lab, checks)) && written;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("ferrule-cli: cannot write output.\n", stderr);
        written = false;
    }
    if (!written) return 2;
    return totals.failed > 0 ? 1 : 0;
}

} // namespace ferrule
