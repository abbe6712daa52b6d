#pragma once
// ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [-j N]

namespace ferrule {

// Runs the check command on the arguments after "check"; returns the exit status: 0 when every case
// passed, 1 when any failed, 2 for bad arguments, a bad lab file, no source, or a report that cannot
// be written.
int RunCheckCommand(int argc, char** argv);

} // namespace ferrule
