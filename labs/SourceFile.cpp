#include "labs/SourceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "assembler/Assembler.h"
#include "files/WholeFile.h"

namespace ferrule {

SourceRead ReadSourceFile(const std::string& path) {
    // A FIFO or a device is refused before it is opened: opening a FIFO waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {std::nullopt, errno};
    if (S_ISDIR(info.st_mode)) return {std::nullopt, EISDIR};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, 0, true};
    FileRead read = ReadWholeFile(path, {.limit = kReadBlock, .regularOnly = true});
    if (!read.ok) return {std::nullopt, read.error};
    return {SourceFile{std::move(read.bytes), static_cast<size_t>(read.length)}, 0};
}

SourceRead ReadStandardInput() {
    // The first block and one byte more, if there is one: a longer input is cut whatever its length.
    SourceFile s;
    s.bytes.resize(kReadBlock + 1);
    size_t got = 0;
    while (got < s.bytes.size()) {
        const ssize_t n = ::read(STDIN_FILENO, s.bytes.data() + got, s.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, errno};
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    s.bytes.resize(std::min(got, kReadBlock));
    s.length = got;
    return {std::move(s), 0};
}

std::string BlockReadMessage(const std::string& name) {
    return "Block read error: only the first " + std::to_string(kReadBlock) + " bytes of " + name + " were read.";
}

} // namespace ferrule
