#pragma once
// Checks a program against the cases of a lab. Each case runs from the assembled program on a runner
// as new, without any display, exactly as `ferrule-cli run` runs it with the case's keys, ticks and
// step limit; then the end state is compared with what the case expects and the first difference is
// reported.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labs/BatchRun.h"
#include "labs/LabFile.h"
#include "labs/SourceFile.h"

namespace ferrule {

struct CaseResult {
    bool passed = false;
    std::string message; // the first difference, or why the case could not run; empty when passed
    bool error = false;  // the case could not run: the source cannot be read, is cut or does not assemble
    double seconds = 0;  // how long the case took, assembly and run
};

// The results of one source, case by case in the lab's order.
struct SourceCheck {
    std::string source;
    std::vector<CaseResult> cases;
    [[nodiscard]] size_t passed() const;
    // The points of the cases passed, each case's points from the lab.
    [[nodiscard]] int points(const Lab& lab) const;
};

// The first difference between the end of a run and what a case expects, in the order status,
// registers, flags, RAM, VDU, OUT, the devices in their check order, max_steps; empty when
// there is none. outputs holds every OUT of the run; keysGiven is the number of keys the case had.
[[nodiscard]] std::string FirstDifference(const Runner& runner, const std::vector<PortOutput>& outputs,
                                          const BatchRunResult& run, const Expectation& expect, size_t keysGiven = 0);

// Sets what a case gives before the first step: the registers, then the flags (bits of SR), then RAM.
void ApplyGiven(Machine& machine, const MachineValues& given);

// The message of a source that did not assemble on the runner: "line N: " with the line of the
// token the assembler stopped at, then the assembler's message (the message alone when it stopped at
// no token, as for an empty source).
[[nodiscard]] std::string AssemblyFault(const Runner& runner, const SourceFile& source);

// Assembles the source and runs one case.
[[nodiscard]] CaseResult CheckCase(const LabCase& labCase, const SourceFile& source);

// Runs one case on a runner that has just assembled the program, from the state the assembly left
// (Runner::restartProgram), and compares its end.
[[nodiscard]] CaseResult RunCase(Runner& runner, const LabCase& labCase);

// Every case of the lab. A source longer than the block, or one that does not assemble, fails every
// case with the block read message (naming the source as name) or the assembler's message. The
// source is assembled once, and every case runs on the same runner, restarted; without a runner
// given, on a runner of its own.
[[nodiscard]] std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name);
[[nodiscard]] std::vector<CaseResult> CheckProgram(const Lab& lab, const SourceFile& source, const std::string& name,
                                                   Runner& runner);

} // namespace ferrule
