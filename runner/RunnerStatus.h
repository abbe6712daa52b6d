#pragma once
// What the runner hands out about the machine beyond its registers and RAM: the status line as a
// value, and what changed since it was last asked. A view, a test or a page reads these and builds
// its caption, colours and selection from them; no callback is needed to know what a step did.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "devices/DeviceModels.h"
#include "machine/Machine.h"
#include "machine/SourceMap.h"

namespace ferrule {

// What a status line says, and so how it is shown.
enum class StatusKind : uint8_t {
    Plain,       // a notice, black on the button face ("No earlier step.", the cleared line)
    Stage,       // an assembler stage reached, or a file saved: yellow on green
    Error,       // an error stop of the source or the program, "Nothing to assemble.": yellow on red
    Halted,      // "END  Program has halted.": red on yellow
    Instruction, // the source text of the instruction at IP, black on the button face
    Breakpoint,  // "Breakpoint at line N.", black on the button face
};

struct RunnerStatus {
    StatusKind kind = StatusKind::Plain;
    std::string text; // cut to 255 characters; an instruction's text as the assembled source holds it
    // The saved source's characters the editor selects with it: the current instruction, the token
    // of an error, the first token after an assembly. Empty before anything was selected.
    std::optional<SourceSpan> span;
    friend bool operator==(const RunnerStatus&, const RunnerStatus&) = default;
};

// The caption a status line shows for a text: cut to 255 characters, over 76 shortened to 37 +
// " ... " + the last 34, with a leading blank.
[[nodiscard]] std::string StatusCaption(const std::string& text);

// What changed since the runner was last asked (Runner::takeChanges).
struct RunnerChanges {
    uint8_t registers = 0;            // one bit per register index
    std::bitset<256> cells;           // RAM cells the CPU stored into
    std::bitset<kMaxDevices> devices; // by DeviceId: devices written through their port (or taken back)
    bool status = false;              // the status line changed
    friend bool operator==(const RunnerChanges&, const RunnerChanges&) = default;
};

} // namespace ferrule
