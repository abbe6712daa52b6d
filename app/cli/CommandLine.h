#pragma once
// The batch tool's command lines: its help and version texts, options read with getopt_long (each
// command its own table; options may stand anywhere among the other arguments, "--" ends them, an
// option's value may follow as the next argument or after "="), whole numbers read with
// std::from_chars and held to their range, and the one way a wrong command line is reported.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

// The usage lines alone, and the whole help text of --help; run's options for the devices that
// tick come from the device rows.
[[nodiscard]] std::string UsageText();
[[nodiscard]] std::string HelpText();
// "ferrule-cli <version>"
[[nodiscard]] std::string VersionText();

// Exit status of a wrong command line.
inline constexpr int kUsageError = 2;

// "ferrule-cli: <message>" and the hint to --help on stderr; returns kUsageError.
int UsageError(const std::string& message);

// An option of a command: its long name, its one-letter name (0 for none), and whether it takes a
// value.
struct OptionSpec {
    const char* name;
    char letter;
    bool takesValue;
};

struct ParsedOption {
    size_t entry; // index in the command's table
    std::string value;
};

struct ParsedArguments {
    std::vector<ParsedOption> options; // in the order given
    std::vector<std::string> operands; // the other arguments, in order
};

// Reads the arguments after the command's name (args[0] is that name). An unknown option, a missing
// value or a value given to an option without one is reported by UsageError; nullopt then.
[[nodiscard]] std::optional<ParsedArguments> ParseOptions(std::vector<std::string> args,
                                                          const std::vector<OptionSpec>& specs);

// A whole number least..most written in decimal digits only; nullopt otherwise.
[[nodiscard]] std::optional<uint64_t> WholeNumber(std::string_view text, uint64_t least, uint64_t most);
// "<option> must be <least>..<most>, not '<text>'"
[[nodiscard]] std::string RangeMessage(const std::string& option, uint64_t least, uint64_t most,
                                       const std::string& text);

} // namespace ferrule
