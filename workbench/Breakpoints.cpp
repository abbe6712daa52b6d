/*
 * Ties the runner's memory cells to the editor's lines and to the marks on them. A mapping clears
 * the old tables, refills them if the program assembled, and then rebuilds the flag of each cell;
 * between mappings a change of marks rebuilds the flags alone.
 */
#include "workbench/Breakpoints.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "runner/Runner.h"
#include "workbench/SourceEditor.h"
#include "workbench/SourceText.h"

namespace ferrule {

void Breakpoints::mapProgram(const Runner& runner, const QString& editorText, bool assembled) {
    cellLine_.fill(-1);
    lineStarts_.clear();
    if (assembled) {
        SourcePositions positions;
        positions.build(editorText);
        const QTextDocument* doc = editor_.document();
        const auto lineOf = [&](int savedPosition) {
            return doc->findBlock(positions.toEditor(savedPosition)).blockNumber();
        };
        for (int a = 0; a < 256; ++a) {
            const SourceSpan span = runner.cellSpan(a);
            if (span.length > 0) cellLine_[static_cast<size_t>(a)] = lineOf(span.start);
        }
        for (const InstructionStart& start : runner.assembler().instructionStarts()) {
            const int line = lineOf(start.span.start);
            // One entry a line, its first instruction; taking only lines below the last entry
            // keeps the list ascending for the binary search.
            if (lineStarts_.empty() || lineStarts_.back().first < line) lineStarts_.emplace_back(line, start.address);
        }
        std::vector<int> codeLines;
        for (const auto& [line, address] : lineStarts_) codeLines.push_back(line);
        editor_.moveBreakpointsToCode(codeLines);
    }
    // Last, because the move above may have put marks on other lines.
    marksChanged();
}

// One flag per cell, so that the check before each instruction of a run is one load.
void Breakpoints::marksChanged() {
    for (size_t a = 0; a < breakAt_.size(); ++a) breakAt_[a] = cellLine_[a] >= 0 && editor_.hasBreakpoint(cellLine_[a]);
}

bool Breakpoints::stopsAt(const Runner& runner, int address) const {
    return breakAt_[static_cast<size_t>(address & 0xFF)] && runner.cellSpan(address).length > 0;
}

std::optional<int> Breakpoints::firstInstructionFrom(int line) const {
    const auto at = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), std::make_pair(line, -1));
    if (at == lineStarts_.end()) return std::nullopt;
    return at->second;
}

} // namespace ferrule
