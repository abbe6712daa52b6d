#include "labs/SourceFile.h"

#include "assembler/Assembler.h"
#include "files/WholeFile.h"

namespace ferrule {

SourceRead ReadSourceFile(const std::string& path) {
    FileRead read = ReadWholeFile(path, {.limit = kReadBlock, .regularOnly = false});
    if (!read.ok) return {std::nullopt, read.error};
    return {SourceFile{std::move(read.bytes), static_cast<size_t>(read.length)}, 0};
}

std::string BlockReadMessage(const std::string& name) {
    return "Block read error: only the first " + std::to_string(kReadBlock) + " bytes of " + name + " were read.";
}

} // namespace ferrule
