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

// The sources the arguments name: a file as it is, a folder as every *.asm file directly in it (the
// extension in any case), sorted by name without regard to case. A folder that cannot be listed
// stays as it is, so that it fails as a source that cannot be read.
[[nodiscard]] std::vector<std::string> ExpandSources(const std::vector<std::string>& arguments);

// Reads and checks one source; one that is missing or cannot be read fails every case with
// "cannot read <path>".
[[nodiscard]] SourceCheck CheckSourceFile(const Lab& lab, const std::string& path);
// The same on a runner of the caller's (one per thread, used again for every source).
[[nodiscard]] SourceCheck CheckSourceFile(const Lab& lab, const std::string& path, Runner& runner);

// Checks every source in up to threads threads (at least one) and hands each result to done in the
// order of paths, as soon as it and all before it are ready; done runs on the calling thread.
void CheckClass(const Lab& lab, const std::vector<std::string>& paths, unsigned threads,
                const std::function<void(const SourceCheck&)>& done);

} // namespace ferrule
