// Feeds arbitrary bytes to the Assemble command: tokenize, parse, resolve jumps, list file, and the
// program loaded into the machine.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runner/Runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ferrule::Runner r;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The editor length usually matches; every 7th input pretends the editor held one byte more.
    const size_t editorLength = (size % 7 == 3) ? size + 1 : size;
    const bool ok = r.assemble(bytes.substr(0, ferrule::kReadBlock), editorLength);
    const ferrule::Assembler& a = r.assembler();
    const std::string list = a.listText("\r\n");
    (void)list;
    for (const auto& line : a.listFile())
        if (line.size() > static_cast<size_t>(ferrule::kMaxText)) __builtin_trap();
    if (r.statusText().size() > static_cast<size_t>(ferrule::kMaxText)) __builtin_trap();
    // Every span lies inside the source; a DB string's reaches one past it for its closing quote.
    auto inside = [size](ferrule::SourceSpan s) {
        return s.start >= 0 && s.length >= 0 && s.start + s.length <= static_cast<int>(size) + 1;
    };
    for (const auto& entry : a.tokens())
        if (!inside(entry.token->span)) __builtin_trap();
    const ferrule::Machine& m = r.machine();
    for (int cell = 0; cell < 256; ++cell) {
        if (!inside(r.cellSpan(cell))) __builtin_trap();
        // A program that assembled fills every cell with a resolved byte.
        if (ok && m.cellState(cell) != ferrule::CellState::Assembled) __builtin_trap();
    }
    if (ok != m.noError() && editorLength != 0) __builtin_trap();
    return 0;
}
