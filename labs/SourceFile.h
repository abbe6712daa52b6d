#pragma once
// A source file as the Assemble command reads its saved source: the first block of 32,768 bytes,
// and the whole file's length, which stands for the length of the editor's text.

#include <optional>
#include <string>

namespace ferrule {

struct SourceFile {
    std::string bytes; // at most the first block of the file
    size_t length = 0; // the whole file's length
    // The file holds more than the block: the rest is never assembled.
    [[nodiscard]] bool cut() const { return length > bytes.size(); }
};

struct SourceRead {
    std::optional<SourceFile> file;
    int error = 0;           // errno of a failed read (EISDIR for a folder); 0 when the reason is unknown
    bool notRegular = false; // neither a regular file nor a folder (a FIFO, a device): never opened for reading
};

// Reads the file at path. A folder, a missing or unreadable file, and anything but a regular file
// give no file; a FIFO or a device is refused at once, never waited for.
[[nodiscard]] SourceRead ReadSourceFile(const std::string& path);
// Reads standard input to its end as a source file (a pipe or a terminal is read as it comes).
[[nodiscard]] SourceRead ReadStandardInput();

// "Block read error: only the first 32768 bytes of <name> were read."
[[nodiscard]] std::string BlockReadMessage(const std::string& name);

} // namespace ferrule
