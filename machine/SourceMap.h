#pragma once
// Where each cell's byte came from in the source: the map the assembler builds beside the program
// image. The machine never reads it; the views, the breakpoints and the status line do. A cell the
// CPU has stored into no longer shows its source text, which the map reads from the cell's state.

#include <array>
#include <string>

#include "machine/Machine.h"

namespace ferrule {

// Character positions in the saved source, where a line break counts two. A cell without source
// text of its own has length 0.
struct SourceSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

class SourceMap {
public:
    void clear();
    void set(int address, SourceSpan span, std::string text);
    // As the assembler placed the cell, whatever the CPU did to it since.
    [[nodiscard]] SourceSpan span(int address) const { return spans_[Index(address)]; }
    [[nodiscard]] const std::string& text(int address) const { return texts_[Index(address)]; }
    // The cell of this machine as the views show it: no span once the CPU wrote it, and its hex
    // digits instead of the source token.
    [[nodiscard]] SourceSpan spanOf(const Machine& machine, int address) const {
        return machine.cellState(address) == CellState::Written ? SourceSpan{} : span(address);
    }
    [[nodiscard]] std::string textOf(const Machine& machine, int address) const;

private:
    static size_t Index(int address) { return static_cast<size_t>(address & 0xFF); }
    std::array<SourceSpan, 256> spans_{};
    std::array<std::string, 256> texts_;
};

} // namespace ferrule
