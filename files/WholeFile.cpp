/*
 * Reads a file's bytes up to a limit and works out the full length when the limit cuts it short.
 * Folders and, by default, other special files are refused before opening, since opening a FIFO
 * could block.
 */
#include "files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace ferrule {

FileRead ReadWholeFile(const std::string& path, const FileReadOptions& options) {
    FileRead read;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        read.error = EISDIR;
        return read;
    }
    if (options.regularOnly && !std::filesystem::is_regular_file(path, ec)) {
        read.error = ec ? ec.value() : 0;
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.error = errno;
        return read;
    }
    // In pieces, so that a small file costs no block-sized buffer and a large one is read once.
    constexpr size_t kPiece = size_t{1} << 16;
    while (read.bytes.size() < options.limit && in) {
        const size_t at = read.bytes.size();
        // With a limit of 70,000 the pieces are 65,536 and then 4,464 bytes.
        const size_t want = std::min(kPiece, options.limit - at);
        read.bytes.resize(at + want);
        in.read(read.bytes.data() + at, static_cast<std::streamsize>(want));
        // Trims the piece to what arrived; a short read also ends the loop.
        read.bytes.resize(at + static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return FileRead{false, 0, {}, 0};
    read.ok = true;
    read.length = read.bytes.size();
    if (read.bytes.size() == options.limit && in.peek() != std::char_traits<char>::eof()) {
        const auto size = std::filesystem::file_size(path, ec);
        // An unusable size still counts as cut: limit 100 gives 101.
        read.length = ec || size <= options.limit ? uint64_t{options.limit} + 1 : uint64_t{size};
    }
    return read;
}

} // namespace ferrule
