#include "labs/SourceFile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "assembler/Assembler.h"

namespace ferrule {

SourceRead ReadSourceFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {std::nullopt, EISDIR};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, errno};
    SourceFile s;
    s.bytes.assign(kReadBlock, '\0');
    in.read(s.bytes.data(), static_cast<std::streamsize>(kReadBlock));
    if (in.bad()) return {std::nullopt, 0};
    s.bytes.resize(static_cast<size_t>(in.gcount()));
    s.length = s.bytes.size();
    if (s.length == kReadBlock && in.peek() != std::char_traits<char>::eof()) {
        const auto size = std::filesystem::file_size(path, ec);
        // A file that keeps growing or cannot say its size is at least one byte longer than the block.
        s.length = ec || size <= kReadBlock ? kReadBlock + 1 : static_cast<size_t>(size);
    }
    return {std::move(s), 0};
}

std::string BlockReadMessage(const std::string& name) {
    return "Block read error: only the first " + std::to_string(kReadBlock) + " bytes of " + name + " were read.";
}

} // namespace ferrule
