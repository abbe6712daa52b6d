#pragma once
// ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [--csv FILE] [--gradescope FILE]
//                   [--student] [-j N]

#include <string>
#include <vector>

namespace ferrule {

// Runs the check command; args[0] is "check". Returns the exit status: 0 when every case passed, 1
// when any failed, 2 for a wrong command line, a bad lab file, no source, a report that would
// replace an input or another report, or a report that cannot be written.
int RunCheckCommand(const std::vector<std::string>& args);

} // namespace ferrule
