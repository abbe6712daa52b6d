#include "workbench/LineMarks.h"

#include <algorithm>

namespace ferrule {

void LineMarks::toggle(int line) {
    if (line < 0) return;
    if (!lines_.erase(line)) lines_.insert(line);
}

// Lines before the change keep their marks, lines after it shift by the breaks added less those
// removed. Of the lines the change touched: the first keeps its mark where it began when some of its
// text is left in front of the change; with nothing in front, its text (all of it, when the change
// removed no line break) continues in the last line of the change. The lines between are gone. The
// last line the change reached lives on in the change's last line when its tail is left, unless that
// tail was joined to the first line's head, which keeps the first line's mark.
void LineMarks::edited(const LineEdit& e) {
    if (e.removedBreaks == 0 && e.addedBreaks == 0) return;
    const int first = e.line, last = e.line + e.removedBreaks, landing = e.line + e.addedBreaks;
    std::set<int> moved;
    for (const int m : lines_) {
        if (m < first) {
            moved.insert(m);
        } else if (m > last) {
            moved.insert(m + e.addedBreaks - e.removedBreaks);
        } else if (m == first && e.removedBreaks == 0) {
            moved.insert(e.headKept ? first : landing);
        } else if (m == first) {
            if (e.headKept) moved.insert(first);
        } else if (m == last && e.tailKept && !(e.headKept && e.addedBreaks == 0)) {
            moved.insert(landing);
        }
    }
    lines_ = std::move(moved);
}

bool LineMarks::moveToCode(const std::vector<int>& codeLines) {
    std::set<int> moved;
    for (const int m : lines_) {
        const auto next = std::lower_bound(codeLines.begin(), codeLines.end(), m);
        if (next != codeLines.end()) moved.insert(*next);
    }
    const bool changed = moved != lines_;
    lines_ = std::move(moved);
    return changed;
}

} // namespace ferrule
