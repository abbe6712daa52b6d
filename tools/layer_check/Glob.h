// Path globs for the layer table: a pattern and a path are both '/'-separated,
// relative to the source root. In a pattern, "**" as a whole component matches
// any number of components (none included), '*' matches any run of characters
// within one component and '?' matches one character other than '/'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace layer_check {

inline std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Matches one path component against one pattern component ('*' and '?').
inline bool matchComponent(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Let the last '*' swallow one more character and retry.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

inline bool matchParts(const std::vector<std::string_view>& pattern, std::size_t p,
                       const std::vector<std::string_view>& path, std::size_t n) {
    if (p == pattern.size()) return n == path.size();
    if (pattern[p] == "**") {
        for (std::size_t skip = n; skip <= path.size(); ++skip)
            if (matchParts(pattern, p + 1, path, skip)) return true;
        return false;
    }
    return n < path.size() && matchComponent(pattern[p], path[n]) && matchParts(pattern, p + 1, path, n + 1);
}

inline bool globMatch(std::string_view pattern, std::string_view path) {
    return matchParts(splitPath(pattern), 0, splitPath(path), 0);
}

} // namespace layer_check
