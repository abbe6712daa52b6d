#pragma once
// A whole class checked against a lab: the sources named (files, or folders of *.asm files), each
// read and checked on runners of its own, several in parallel threads, the results handed on in the
// order of the sources.

#include <functional>
#include <string>
#include <vector>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"

namespace ferrule {

// The batch tool's name for standard input among the sources.
inline constexpr const char* kStandardInputName = "-";

// The sources the arguments name: a file as it is, a folder as every *.asm entry directly in it (the
// extension in any case) that is not a folder, sorted by name without regard to case; "-" as it is.
// A folder that cannot be listed stays as it is, so that it fails as a source that cannot be read.
[[nodiscard]] std::vector<std::string> ExpandSources(const std::vector<std::string>& arguments);

// Checks one source as read; one that could not be read fails every case with "cannot read <path>"
// (and ": not a regular file" for a FIFO or a device).
[[nodiscard]] SourceCheck CheckSource(const Lab& lab, const std::string& path, const SourceRead& read);
// Reads and checks one source.
[[nodiscard]] SourceCheck CheckSourceFile(const Lab& lab, const std::string& path);
// The same on a runner of the caller's (one per thread, used again for every source).
[[nodiscard]] SourceCheck CheckSourceFile(const Lab& lab, const std::string& path, Runner& runner);

// Checks every source in up to threads threads (at least one) and hands each result to done in the
// order of paths, as soon as it and all before it are ready; done runs on the calling thread. The
// source "-" is standardInput when one is given (read once, beforehand).
void CheckClass(const Lab& lab, const std::vector<std::string>& paths, unsigned threads,
                const std::function<void(const SourceCheck&)>& done, const SourceRead* standardInput = nullptr);

} // namespace ferrule
