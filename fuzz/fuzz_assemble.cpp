// Feeds arbitrary bytes to the whole assembly: tokenize, parse, resolve jumps, list file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "machine/Taaa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ferrule::Taaa m;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The editor length usually matches; every 7th input pretends the editor held one byte more.
    const size_t editorLength = (size % 7 == 3) ? size + 1 : size;
    m.AssembleSource(bytes.substr(0, ferrule::kReadBlock), editorLength);
    const std::string list = m.ListText("\r\n");
    for (const auto& line : m.listFile)
        if (line.size() > static_cast<size_t>(ferrule::kMaxText)) __builtin_trap();
    for (const auto& entry : m.tokens)
        if (entry.node->srcStart < 0 || entry.node->srcStart + entry.node->srcLen > static_cast<int>(size) + 1)
            __builtin_trap();
    (void)list;
    return 0;
}
