/*
 * Turns a command's argument list into options and operands, reads numbers within a range, and
 * builds the texts the tool prints about its own use. ParseOptions walks the arguments with
 * getopt_long against the caller's table and hands back table indexes, so a caller's enumeration
 * must follow the order of its table. Values come back as plain text; the caller gives a number to
 * WholeNumber and, on nullopt, can word the complaint with RangeMessage and print it through
 * UsageError. getopt_long keeps its state in global variables, so two parses must not run at the
 * same time.
 */
#include "app/cli/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "devices/DeviceModels.h"
#include "labs/Reports.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION (the project's version) must be defined by the build"
#endif

namespace ferrule {

namespace {

// "       ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N] [--heater N] [--trace]\n": an
// option for each device that ticks.
std::string UsageLines() {
    std::string run = "       ferrule-cli run FILE [--steps N] [--keys TEXT] [--timer N]";
    // A row whose tickName is null adds nothing; a tickName of heater adds " [--heater N]".
    for (const DeviceModelRow& row : kDeviceModels)
        if (row.tickName) run += std::string(" [--") + row.tickName + " N]";
    return "usage: ferrule-cli list FILE\n" + run +
           " [--trace]\n"
           "       ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [--csv FILE]\n"
           "                         [--gradescope FILE] [--student] [-j N]\n"
           "       ferrule-cli --help | --version\n";
}

// "  --heater N           a heater tick after every N-th instruction (1..10000000)\n" for each
// device that ticks.
std::string TickOptions() {
    std::string lines;
    for (const DeviceModelRow& row : kDeviceModels) {
        if (!row.tickName) continue;
        std::string option = std::string("  --") + row.tickName + " N";
        // Descriptions start after 23 characters, in line with the fixed options: "  --heater N"
        // has 12 characters and gets 11 spaces. An option of 23 characters or more still gets one
        // space, since the width is at least its size plus one.
        option.resize(std::max<size_t>(option.size() + 1, 23), ' ');
        lines += option + "a " + row.tickName + " tick after every N-th instruction (1..10000000)\n";
    }
    return lines;
}

} // namespace

std::string UsageText() { return UsageLines(); }

// The limits in this text are written out by hand: the 1..4096 of -j repeats kMaxThreads of the
// check command, so the two must change together.
std::string HelpText() {
    return UsageLines() +
           "\n"
           "Assembles, runs and checks programs of Ferrule's 8-bit computer without any window.\n"
           "\n"
           "Commands:\n"
           "  list FILE            assemble FILE; the list file on stdout, the status line on stderr\n"
           "  run FILE             assemble FILE and run it; then the status, the steps, the registers,\n"
           "                       the devices and the 256 RAM cells\n"
           "  check LAB.toml SOURCE...\n"
           "                       check every SOURCE (a file, or a folder of *.asm files) against the\n"
           "                       cases of a lab file; a line per source and case, then a summary\n"
           "\n"
           "Options of run:\n"
           "  --steps N            stop after N instructions (1..10000000, default 10000)\n"
           "  --keys TEXT          keys typed at IN 00: \\e Esc, \\n or a line feed Enter, \\\\ a\n"
           "                       backslash, \\xHH any character code\n"
           "  --timer N            a hardware-timer tick after every N-th instruction (1..10000000)\n" +
           TickOptions() +
           "  --trace              a line per step: its address and the registers, each OUT, each\n"
           "                       interrupt\n"
           "\n"
           "Options of check:\n"
           "  --junit FILE         write a JUnit XML report\n"
           "  --json FILE          write a JSON report\n"
           "  --csv FILE           write a gradebook: a row per source with its score, a column per case\n"
           "  --gradescope FILE    write Gradescope's results.json\n"
           "  --student            reports to hand to the student: a hidden case's name and verdict only\n"
           "  -j N, --jobs N       check N sources at once (1..4096, default: the number of processors)\n"
           "\n"
           "Options of every command:\n"
           "  -h, --help           print this help and exit\n"
           "  --version            print the version and exit\n"
           "\n"
           "An option's value follows it (--steps 50) or stands after \"=\" (--steps=50). A FILE or\n"
           "SOURCE \"-\" is standard input (once in check). A report FILE \"-\" is standard output; the\n"
           "lines and the summary of check then go to standard error. Reports are written when the check is\n"
           "complete and replace no file that check reads.\n"
           "\n"
           "Exit status:\n"
           "  0  list: assembled; run: ended by HALT or END; check: every case passed\n"
           "  1  list, run: the assembly failed or there was nothing to assemble; check: a case failed\n"
           "  2  a wrong command line, a file that cannot be read, a bad lab file, or output or a\n"
           "     report that cannot be written\n"
           "  3  run: any other end (an error, a division by zero, a stop, no key left, the step limit)\n";
}

std::string VersionText() { return std::string("ferrule-cli ") + FERRULE_VERSION; }

int UsageError(const std::string& message) {
    // The message may quote an argument as it was typed, so it is escaped before it reaches the
    // terminal; the line feeds of the layout are added outside the escaped part.
    const std::string text =
        "ferrule-cli: " + EscapeControls(message) + "\nTry 'ferrule-cli --help' for more information.\n";
    std::fputs(text.c_str(), stderr);
    return kUsageError;
}

std::optional<ParsedArguments> ParseOptions(std::vector<std::string> args, const std::vector<OptionSpec>& specs) {
    // getopt_long permutes argv: it gets copies of the arguments, so the caller's stay as they are.
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not be resized while argv is in
    // use. The null entry ends the list as in main's argv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<option> longOptions;
    std::string letters = ":"; // a missing value is told apart from an unknown option
    for (size_t i = 0; i < specs.size(); ++i) {
        // A long option reports 256 plus its index, beyond the letters' codes, so the two kinds
        // cannot be confused. In check's table jobs has index 5: "--jobs" gives 261 and "-j" gives
        // the code of 'j', and specOf turns both into 5.
        longOptions.push_back(
            {specs[i].name, specs[i].takesValue ? required_argument : no_argument, nullptr, static_cast<int>(256 + i)});
        if (specs[i].letter) {
            letters += specs[i].letter;
            if (specs[i].takesValue) letters += ':';
        }
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const auto specOf = [&specs](int code) -> std::optional<size_t> {
        if (code >= 256 && code < 256 + static_cast<int>(specs.size())) return static_cast<size_t>(code - 256);
        for (size_t i = 0; i < specs.size(); ++i)
            if (specs[i].letter && specs[i].letter == code) return i;
        return std::nullopt;
    };
    // getopt_long accepts a shortened long name, and the message then shows the full one: "--jun"
    // is reported as "--junit".
    const auto shownName = [&specs](size_t i, const std::string& given) {
        // As it was written: "-j" or "--junit".
        if (specs[i].letter && given.size() >= 2 && given[0] == '-' && given[1] != '-')
            return std::string("-") + specs[i].letter;
        return std::string("--") + specs[i].name;
    };

    ParsedArguments parsed;
    opterr = 0;
    // getopt_long remembers its place in optind, so a new list has to start again at 1, after the
    // command's name.
    optind = 1;
    const int argc = static_cast<int>(args.size());
    while (true) {
        const int code = getopt_long(argc, argv.data(), letters.c_str(), longOptions.data(), nullptr);
        if (code == -1) break;
        // The argument just consumed, for the messages. It is read from argv and not from args
        // because getopt_long may have reordered argv by now.
        const std::string given = optind > 0 && optind - 1 < argc ? argv[static_cast<size_t>(optind - 1)] : "";
        if (code == '?' || code == ':') {
            const std::optional<size_t> known = specOf(optopt);
            // For ':' optopt holds the code of the option that lacks its value. For '?' it holds a
            // known option's code when a value was given to one that takes none, the letter itself
            // when that is unknown, and 0 for an unknown long name.
            if (code == ':' && known) {
                UsageError("option '" + shownName(*known, given) + "' needs a value");
            } else if (known) {
                UsageError("option '" + shownName(*known, given) + "' takes no value");
            } else if (optopt != 0) {
                UsageError(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
            } else {
                UsageError("unknown option '" + given.substr(0, given.find('=')) + "'");
            }
            return std::nullopt;
        }
        const std::optional<size_t> known = specOf(code);
        if (!known) return std::nullopt;
        // optarg is null for an option without a value, which becomes an empty string. "--junit="
        // gives an empty string as well, so a command that needs text there has to test for it.
        parsed.options.push_back({*known, optarg ? std::string(optarg) : std::string()});
    }
    // By the end getopt_long has moved the operands behind the options and stepped over "--", so
    // they stand from optind on in their given order.
    for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[static_cast<size_t>(i)]);
    return parsed;
}

// from_chars takes no sign or leading space for an unsigned number and reports overflow as an
// error; the test of the end refuses "5x". Leading zeros pass, so "007" is 7.
std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t least, uint64_t most) {
    uint64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, n);
    if (text.empty() || error != std::errc() || at != end || n < least || n > most) return std::nullopt;
    return n;
}

std::string RangeMessage(const std::string& option, uint64_t least, uint64_t most, const std::string& text) {
    return option + " must be " + std::to_string(least) + ".." + std::to_string(most) + ", not '" + text + "'";
}

} // namespace ferrule
