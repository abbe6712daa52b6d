#pragma once
// The one reader of whole files, for every file the program reads: the saved source (the Assemble
// command, the batch tool, the lab checks, the editor's Open), a lab file, the help file and the
// settings file. A caller may take only the first block of a file: then it learns the whole
// file's length as well, so that it can tell the rest was not read.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace ferrule {

struct FileReadOptions {
    // At most this many bytes from the start are read (the block); the rest is only measured.
    size_t limit = std::numeric_limits<size_t>::max();
    // Only a regular file is read: a FIFO would wait for a writer, a device might never end. Without
    // it only a folder is refused.
    bool regularOnly = true;
};

struct FileRead {
    bool ok = false;
    int error = 0;       // when not ok: errno of the failure (EISDIR for a folder), 0 when unknown
    std::string bytes;   // at most the limit's bytes from the start
    uint64_t length = 0; // the whole file's length
    // The file holds more than the block: a file that keeps growing or cannot tell its size counts
    // as one byte longer than the block.
    [[nodiscard]] bool cut() const { return length > bytes.size(); }
};

[[nodiscard]] FileRead ReadWholeFile(const std::string& path, const FileReadOptions& options = {});

} // namespace ferrule
