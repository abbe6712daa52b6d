// The check command: reads the lab, finds the sources, makes sure the reports replace no input and
// can be written, then checks the class in parallel threads and prints a line per source and case in
// the order of the sources (and each source's score in a lab with points), the summary, and the
// reports asked for.

#include "app/cli/CheckCommand.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/ReportFile.h"
#include "labs/ClassCheck.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"

namespace ferrule {

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMaxThreads = 4096;

enum Report : size_t { JUnit, Json, Csv, Gradescope, kReportCount };

const std::vector<OptionSpec> kCheckOptions = {
    {"junit", 0, true},    {"json", 0, true},   {"csv", 0, true},     {"gradescope", 0, true},
    {"student", 0, false}, {"jobs", 'j', true}, {"help", 'h', false}, {"version", 0, false},
};
enum CheckOption : size_t { OptStudent = kReportCount, OptJobs, OptHelp, OptVersion };

struct CheckOptions {
    std::string lab;
    std::vector<std::string> sources;
    std::array<std::optional<std::string>, kReportCount> reports;
    bool student = false;
    std::optional<uint64_t> threads;
};

void Message(const std::string& text) {
    const std::string line = "ferrule-cli: " + EscapeControls(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

std::string OptionName(size_t report) { return std::string("--") + kCheckOptions[report].name; }

// nullopt with the exit status in status when the check does not go on (help, version, a fault).
std::optional<CheckOptions> ParseCheckArguments(const std::vector<std::string>& args, int& status) {
    status = kUsageError;
    const auto parsed = ParseOptions(args, kCheckOptions);
    if (!parsed) return std::nullopt;
    CheckOptions o;
    for (const ParsedOption& option : parsed->options) {
        if (option.entry == OptHelp || option.entry == OptVersion) {
            std::fputs((option.entry == OptHelp ? HelpText() : VersionText() + "\n").c_str(), stdout);
            status = std::fflush(stdout) == 0 ? 0 : kUsageError;
            return std::nullopt;
        }
    }
    for (const ParsedOption& option : parsed->options) {
        if (option.entry < kReportCount) {
            if (option.value.empty()) {
                UsageError(OptionName(option.entry) + " needs a file name");
                return std::nullopt;
            }
            o.reports[option.entry] = option.value;
        } else if (option.entry == OptStudent) {
            o.student = true;
        } else if (option.entry == OptJobs) {
            // -j 0 has a message of its own; every other value out of range is a wrong command line.
            if (option.value == "0") {
                Message("-j 0: at least one thread is needed.");
                return std::nullopt;
            }
            o.threads = WholeNumber(option.value, 1, kMaxThreads);
            if (!o.threads) {
                UsageError(RangeMessage("-j", 1, kMaxThreads, option.value));
                return std::nullopt;
            }
        }
    }
    if (parsed->operands.size() < 2) {
        UsageError(parsed->operands.empty() ? "check needs a lab file and at least one source"
                                            : "check needs at least one source after the lab file");
        return std::nullopt;
    }
    o.lab = parsed->operands.front();
    o.sources.assign(parsed->operands.begin() + 1, parsed->operands.end());
    return o;
}

// The same file: one and the same file on the disk when both exist, otherwise the same path.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
    const fs::path x = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path y = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && x == y;
}

// A report must not replace the lab, a source or another report, and only one may go to standard
// output; false with a message.
bool ReportsAreSafe(const CheckOptions& o, const std::vector<std::string>& sources) {
    const std::optional<std::string>* onStdout = nullptr;
    for (size_t r = 0; r < kReportCount; ++r) {
        const std::optional<std::string>& report = o.reports[r];
        if (!report) continue;
        if (*report == "-") {
            if (onStdout) {
                Message(OptionName(static_cast<size_t>(onStdout - o.reports.data())) + " and " + OptionName(r) +
                        " both write to standard output; only one report can");
                return false;
            }
            onStdout = &report;
            continue;
        }
        if (SameFile(*report, o.lab)) {
            Message(OptionName(r) + " " + *report + " would replace the lab file");
            return false;
        }
        for (const std::string& source : sources)
            if (source != kStandardInputName && SameFile(*report, source)) {
                Message(OptionName(r) + " " + *report + " would replace the source " + source);
                return false;
            }
        for (size_t other = 0; other < r; ++other)
            if (o.reports[other] && *o.reports[other] != "-" && SameFile(*report, *o.reports[other])) {
                Message(OptionName(other) + " and " + OptionName(r) + " name the same file " + *report);
                return false;
            }
    }
    return true;
}

} // namespace

int RunCheckCommand(const std::vector<std::string>& args) {
    int status = kUsageError;
    const auto o = ParseCheckArguments(args, status);
    if (!o) return status;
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
    if (std::count(sources.begin(), sources.end(), kStandardInputName) > 1) {
        Message("standard input (-) can be read only once");
        return 2;
    }
    if (!ReportsAreSafe(*o, sources)) return 2;
    std::array<std::unique_ptr<ReportFile>, kReportCount> reports;
    bool linesToStderr = false;
    for (size_t r = 0; r < kReportCount; ++r) {
        if (!o->reports[r]) continue;
        reports[r] = std::make_unique<ReportFile>(OptionName(r), *o->reports[r]);
        if (!reports[r]->prepare()) return 2;
        linesToStderr = linesToStderr || reports[r]->toStandardOutput();
    }
    std::optional<SourceRead> standardInput;
    if (std::find(sources.begin(), sources.end(), kStandardInputName) != sources.end())
        standardInput = ReadStandardInput();

    // With a report on standard output, the lines go to standard error.
    std::FILE* lines = linesToStderr ? stderr : stdout;
    const auto printLine = [lines](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), lines);
        std::fputc('\n', lines);
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(o->threads.value_or(processors));
    std::vector<SourceCheck> checks;
    checks.reserve(sources.size());
    CheckClass(
        lab, sources, threads,
        [&](const SourceCheck& check) {
            for (size_t i = 0; i < check.cases.size(); ++i)
                printLine(CaseLine(check.source, lab.cases[i], check.cases[i], o->student));
            if (lab.scored) printLine(ScoreLine(check.source, check.points(lab), lab.maxPoints()));
            checks.push_back(check);
        },
        standardInput ? &*standardInput : nullptr);
    printLine(ClassSummary(lab, checks));
    bool written = true;
    if (std::fflush(lines) != 0 || std::ferror(lines)) {
        std::fputs("ferrule-cli: cannot write output.\n", stderr);
        written = false;
    }

    const auto text = [&](size_t r) {
        switch (r) {
        case JUnit: return JUnitReport(lab, checks, o->student);
        case Json: return JsonReport(lab, checks, o->student);
        case Csv: return CsvReport(lab, checks);
        default: break;
        }
        return GradescopeReport(lab, checks, o->student);
    };
    // Only a complete check replaces a report.
    if (written)
        for (size_t r = 0; r < kReportCount; ++r)
            if (reports[r]) written = reports[r]->commit(text(r)) && written;
    if (!written) return 2;
    const Totals totals = CountResults(checks);
    return totals.failed > 0 ? 1 : 0;
}

} // namespace ferrule
