#pragma once
// The breakpoints of the runs: where each cell's source text lies in the editor, which cells a run
// stops in front of (those whose line has a mark), and the first instruction of each line with code,
// for Run to cursor. The marks themselves belong to the source editor's lines.

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ferrule {

class Runner;
class SourceEditor;

class Breakpoints {
public:
    explicit Breakpoints(SourceEditor& editor) : editor_(editor) {}

    // After an assembly, from the program the runner holds (its positions count CR LF as two, as the
    // saved file does; editorText has '\n' between lines). After a successful one the marks on lines
    // without code move to the next line with code; after a failed one no cell has a line.
    void mapProgram(const Runner& runner, const QString& editorText, bool assembled);
    // The marks changed: the table the runs read before each instruction follows them.
    void marksChanged();

    // A run stops in front of this cell. A cell the program stored into since has no source text:
    // nothing stops there.
    [[nodiscard]] bool stopsAt(const Runner& runner, int address) const;
    // The editor's line (from 0) of the cell's source text; -1 for none.
    [[nodiscard]] int lineOf(int address) const { return cellLine_[static_cast<size_t>(address & 0xFF)]; }
    // The first instruction of the line, or of the next line with code below it; none below the last.
    [[nodiscard]] std::optional<int> firstInstructionFrom(int line) const;

private:
    SourceEditor& editor_;
    std::array<int, 256> cellLine_{};
    std::array<bool, 256> breakAt_{};
    std::vector<std::pair<int, int>> lineStarts_; // (line, address), ascending by line
};

} // namespace ferrule
