#include "labs/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "assembler/Assembler.h"

namespace ferrule {

namespace {

// Reads the first block from fd and one byte more, if there is one: a source longer than the block
// is cut whatever its length. size is the file's length when it can say it (a regular file).
SourceRead ReadOpened(int fd, size_t size) {
    SourceFile s;
    s.bytes.resize(kReadBlock + 1);
    size_t got = 0;
    while (got < s.bytes.size()) {
        const ssize_t n = ::read(fd, s.bytes.data() + got, s.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, errno};
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    s.bytes.resize(std::min(got, kReadBlock));
    // A file that keeps growing or cannot say its size is at least one byte longer than the block.
    s.length = got <= kReadBlock ? got : std::max(size, kReadBlock + 1);
    return {std::move(s), 0};
}

} // namespace

SourceRead ReadSourceFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {std::nullopt, errno};
    if (S_ISDIR(info.st_mode)) return {std::nullopt, EISDIR};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, 0, true};
    // Without blocking, in case the file was swapped for a FIFO since; fstat tells for sure.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, errno};
    SourceRead read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        read = {std::nullopt, 0, true};
    else
        read = ReadOpened(fd, static_cast<size_t>(info.st_size));
    ::close(fd);
    return read;
}

SourceRead ReadStandardInput() { return ReadOpened(STDIN_FILENO, 0); }

std::string BlockReadMessage(const std::string& name) {
    return "Block read error: only the first " + std::to_string(kReadBlock) + " bytes of " + name + " were read.";
}

} // namespace ferrule
