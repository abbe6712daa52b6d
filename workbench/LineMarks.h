#pragma once
// The breakpoint marks of the source editor, by line (0 is the first). A mark belongs to its line's
// text: it moves with the line while the text is edited, and goes when the line goes. When two lines
// are joined, the joined line keeps the first line's mark. Plain C++, so the rules are tested alone.

#include <set>
#include <vector>

namespace ferrule {

// One change of the text, in the lines it touched: it began in line `line` (after some of that
// line's text when headKept), removed removedBreaks line breaks and added addedBreaks, and some
// text of the last line it reached is left after it when tailKept.
struct LineEdit {
    int line = 0;
    bool headKept = false;
    int removedBreaks = 0;
    int addedBreaks = 0;
    bool tailKept = false;
};

class LineMarks {
public:
    [[nodiscard]] bool contains(int line) const { return lines_.count(line) != 0; }
    [[nodiscard]] const std::set<int>& lines() const { return lines_; }
    [[nodiscard]] bool empty() const { return lines_.empty(); }
    void toggle(int line);
    void clear() { lines_.clear(); }
    // Marks set again where they were before an edit that is undone (lines in the text as it is now).
    void add(const std::set<int>& lines) { lines_.insert(lines.begin(), lines.end()); }
    void edited(const LineEdit& edit);
    // After a successful assembly: a mark on a line without code moves to the next line with code
    // (codeLines ascending); after the last of them it is removed. True when any mark moved.
    bool moveToCode(const std::vector<int>& codeLines);

private:
    std::set<int> lines_;
};

} // namespace ferrule
