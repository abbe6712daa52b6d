// layer_check: proves that the source tree keeps its layering.
//
//   layer_check <source-root> <layers-file>
//
// Scans every C++ source and header under the root, reads its #include lines
// (skipping those inside comments) and checks them against the layer table:
// a file may include headers of its own layer and of the layers it is allowed,
// layers marked "noqt" may include no Qt header, every file must belong to a
// layer, every quoted include must name a file, and the folders must not
// include one another in a cycle. The table's format is described at the top
// of layers.txt.
//
// Exit status: 0 clean, 1 one or more violations (one line each on stdout),
// 2 bad usage or an unreadable or invalid layers file (message on stderr).

#include "Glob.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using layer_check::globMatch;

namespace {

struct UsageError {
    std::string message;
};

// ---------------------------------------------------------------- layer table

struct LayerRule {
    std::string layer;
    std::string pattern;
    int line = 0;
    int filesAssigned = 0;
};

struct LayerTable {
    std::string fileName;         // for messages: the table's own file name
    std::vector<LayerRule> rules; // in file order; the first match wins
    std::set<std::string> layers;
    std::map<std::string, std::set<std::string>> allowed;
    std::set<std::string> noQt;
    std::vector<std::string> skipped;   // folders not scanned
    std::vector<std::string> generated; // include names produced by the build

    // Index of the first rule matching the path, if any.
    std::optional<std::size_t> ruleFor(const std::string& path) const {
        for (std::size_t i = 0; i < rules.size(); ++i)
            if (globMatch(rules[i].pattern, path)) return i;
        return std::nullopt;
    }

    bool mayInclude(const std::string& from, const std::string& to) const {
        if (from == to) return true;
        auto it = allowed.find(from);
        return it != allowed.end() && it->second.count(to) != 0;
    }

    bool isGenerated(const std::string& includeName) const {
        return std::any_of(generated.begin(), generated.end(),
                           [&](const std::string& g) { return globMatch(g, includeName); });
    }
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

LayerTable readLayerTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw UsageError{"cannot read the layers file " + path.string()};

    LayerTable table;
    table.fileName = path.filename().string();
    auto fail = [&](int line, const std::string& what) {
        return UsageError{path.string() + ":" + std::to_string(line) + ": " + what};
    };

    // Layer names used by allow/noqt lines, checked once every layer is known.
    std::vector<std::pair<int, std::string>> referenced;

    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::vector<std::string> w = words(text);
        if (w.empty()) continue;
        const std::string& directive = w[0];
        if (directive == "layer") {
            if (w.size() < 3) throw fail(lineNo, "a layer line needs a name and at least one pattern");
            table.layers.insert(w[1]);
            for (std::size_t i = 2; i < w.size(); ++i) table.rules.push_back({w[1], w[i], lineNo, 0});
        } else if (directive == "allow") {
            std::string rest = text.substr(text.find("allow") + 5);
            std::size_t colon = rest.find(':');
            if (colon == std::string::npos) throw fail(lineNo, "an allow line reads 'allow NAME: OTHER OTHER ...'");
            std::vector<std::string> name = words(rest.substr(0, colon));
            if (name.size() != 1) throw fail(lineNo, "an allow line names exactly one layer before the ':'");
            referenced.emplace_back(lineNo, name[0]);
            std::set<std::string>& into = table.allowed[name[0]];
            for (const std::string& other : words(rest.substr(colon + 1))) {
                referenced.emplace_back(lineNo, other);
                into.insert(other);
            }
        } else if (directive == "noqt") {
            if (w.size() < 2) throw fail(lineNo, "a noqt line needs at least one layer name");
            for (std::size_t i = 1; i < w.size(); ++i) {
                referenced.emplace_back(lineNo, w[i]);
                table.noQt.insert(w[i]);
            }
        } else if (directive == "skip") {
            if (w.size() < 2) throw fail(lineNo, "a skip line needs at least one folder pattern");
            table.skipped.insert(table.skipped.end(), w.begin() + 1, w.end());
        } else if (directive == "generated") {
            if (w.size() < 2) throw fail(lineNo, "a generated line needs at least one include pattern");
            table.generated.insert(table.generated.end(), w.begin() + 1, w.end());
        } else {
            throw fail(lineNo, "unknown directive '" + directive + "'");
        }
    }
    if (table.rules.empty()) throw UsageError{path.string() + ": defines no layer"};
    for (const auto& [line, name] : referenced)
        if (table.layers.count(name) == 0) throw fail(line, "no layer is called '" + name + "'");
    return table;
}

// ------------------------------------------------------------ include scanner

struct Include {
    int line = 0;
    bool angle = false; // <...> rather than "..."
    std::string name;   // as written between the delimiters
};

bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns the text with every comment replaced by a space and the contents of
// raw string literals blanked, keeping every newline so that line numbers stay
// put. Ordinary string and character literals are kept but stepped over, so
// that a "/*" or "//" inside one starts no comment.
std::string stripComments(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        char c = s[i];
        char next = i + 1 < n ? s[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // A line comment runs to a newline not escaped by a backslash.
            i += 2;
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') {
                    out += '\n';
                    ++i;
                }
                ++i;
            }
            out += ' ';
        } else if (c == '/' && next == '*') {
            i += 2;
            while (i < n && !(s[i] == '*' && i + 1 < n && s[i + 1] == '/')) {
                if (s[i] == '\n') out += '\n';
                ++i;
            }
            i = std::min(n, i + 2);
            out += ' ';
        } else if (c == '"' || c == '\'') {
            // The identifier or number just before the quote tells a raw string
            // (R"...", u8R"...") and a digit separator (1'000) from a literal.
            std::size_t start = i;
            while (start > 0 && isIdentChar(s[start - 1])) --start;
            std::string_view prefix(s.data() + start, i - start);
            bool number = !prefix.empty() && prefix[0] >= '0' && prefix[0] <= '9';
            if (c == '\'' && number) {
                out += c;
                ++i;
                continue;
            }
            bool raw =
                c == '"' && (prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" || prefix == "u8R");
            if (raw) {
                std::size_t open = s.find('(', i + 1);
                if (open == std::string::npos) {
                    out += c;
                    ++i;
                    continue;
                }
                std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                std::size_t end = s.find(close, open + 1);
                end = end == std::string::npos ? n : end + close.size();
                out += '"';
                for (std::size_t k = i + 1; k < end; ++k) out += s[k] == '\n' ? '\n' : ' ';
                i = end;
                continue;
            }
            out += c;
            ++i;
            while (i < n && s[i] != c && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n) {
                    out += s[i];
                    ++i;
                }
                out += s[i];
                ++i;
            }
            if (i < n && s[i] == c) {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The header a line includes: `#include "name"` or `#include <name>`, blanks allowed around the '#'
// and before the name. Returns false for any other line.
bool includeDirective(std::string_view line, bool& angle, std::string& name) {
    size_t i = 0;
    const auto blanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    blanks();
    if (i >= line.size() || line[i] != '#') return false;
    ++i;
    blanks();
    if (line.compare(i, 7, "include") != 0) return false;
    i += 7;
    blanks();
    if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return false;
    const char close = line[i] == '"' ? '"' : '>';
    const size_t end = line.find(close, i + 1);
    if (end == std::string_view::npos) return false;
    angle = close == '>';
    name.assign(line.substr(i + 1, end - i - 1));
    return true;
}

std::vector<Include> scanIncludes(const std::string& source) {
    std::vector<Include> found;
    std::istringstream in(stripComments(source));
    std::string text, name;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        bool angle = false;
        if (includeDirective(text, angle, name)) found.push_back({lineNo, angle, name});
    }
    return found;
}

// A Qt header: its first path component or its file name starts with "Qt" or
// with 'Q' and an upper-case letter (<QWidget>, <QtCore/QObject>, <QtWidgets>).
bool isQtHeader(const std::string& name) {
    auto qtLike = [](std::string_view part) {
        return part.size() >= 2 && part[0] == 'Q' && (part[1] == 't' || (part[1] >= 'A' && part[1] <= 'Z'));
    };
    std::vector<std::string_view> parts = layer_check::splitPath(name);
    return !parts.empty() && (qtLike(parts.front()) || qtLike(parts.back()));
}

// ------------------------------------------------------------------ the check

struct Edge {
    std::string file; // the including file, for the message
    int line = 0;
    std::string header; // the included file, relative to the root
};

std::string folderOf(const std::string& relPath) {
    std::string parent = fs::path(relPath).parent_path().generic_string();
    return parent.empty() ? "." : parent;
}

bool isSource(const fs::path& p) {
    static const std::set<std::string> extensions{".h", ".hh", ".hpp", ".cpp", ".cc", ".cxx"};
    return extensions.count(p.extension().string()) != 0;
}

class Checker {
public:
    Checker(fs::path root, LayerTable table) : root_(std::move(root)), table_(std::move(table)) {}

    int run() {
        collectFiles();
        for (const std::string& file : files_) checkFile(file);
        reportUnusedPatterns();
        reportCycles();
        std::cout << "layer_check: " << files_.size() << " files, " << includes_ << " includes, " << violations_
                  << " violations\n";
        return violations_ == 0 ? 0 : 1;
    }

private:
    void violation(const std::string& text) {
        std::cout << text << '\n';
        ++violations_;
    }

    bool skippedFolder(const fs::path& dir) const {
        std::string name = dir.filename().string();
        if (name == ".git" || name.rfind("build", 0) == 0) return true;
        std::string rel = dir.lexically_relative(root_).generic_string();
        return std::any_of(table_.skipped.begin(), table_.skipped.end(),
                           [&](const std::string& g) { return globMatch(g, rel); });
    }

    void collectFiles() {
        std::error_code ec;
        fs::recursive_directory_iterator it(root_, ec), end;
        if (ec) throw UsageError{"cannot read the source root " + root_.string() + ": " + ec.message()};
        for (; it != end; it.increment(ec)) {
            if (ec) throw UsageError{"cannot read under " + root_.string() + ": " + ec.message()};
            if (it->is_directory() && skippedFolder(it->path())) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && isSource(it->path()))
                files_.push_back(it->path().lexically_relative(root_).generic_string());
        }
        std::sort(files_.begin(), files_.end());
        fileSet_.insert(files_.begin(), files_.end());
    }

    // The layer of a path relative to the root; counts the rule as used when
    // the path is a scanned file.
    std::optional<std::string> layerOf(const std::string& rel, bool scannedFile) {
        std::optional<std::size_t> rule = table_.ruleFor(rel);
        if (!rule) return std::nullopt;
        if (scannedFile) ++table_.rules[*rule].filesAssigned;
        return table_.rules[*rule].layer;
    }

    // Finds the file a quoted include names: first relative to the root, then
    // relative to the including file's folder. Empty when there is none.
    std::optional<fs::path> resolve(const std::string& file, const std::string& name) const {
        for (const fs::path& base : {root_, (root_ / file).parent_path()}) {
            fs::path candidate = (base / name).lexically_normal();
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
        return std::nullopt;
    }

    void checkFile(const std::string& file) {
        std::ifstream in(root_ / file, std::ios::binary);
        if (!in) {
            violation(file + ": cannot be read");
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();

        std::optional<std::string> layer = layerOf(file, true);
        if (!layer) violation(file + ": not in any layer");
        const bool noQt = layer && table_.noQt.count(*layer) != 0;

        for (const Include& inc : scanIncludes(text.str())) {
            ++includes_;
            const std::string where = file + ":" + std::to_string(inc.line) + ": ";
            if (inc.angle) {
                if (noQt && isQtHeader(inc.name))
                    violation(where + *layer + " must not include the Qt header " + inc.name);
                continue;
            }
            if (table_.isGenerated(inc.name)) continue;
            std::optional<fs::path> target = resolve(file, inc.name);
            if (!target) {
                violation(where + "include " + inc.name + " not found");
                continue;
            }
            std::string header = target->lexically_relative(root_).generic_string();
            if (header.empty() || header.rfind("..", 0) == 0) {
                violation(where + "include " + inc.name + " is outside the source root");
                continue;
            }
            edges_[folderOf(file)][folderOf(header)].push_back({file, inc.line, header});

            const bool scanned = fileSet_.count(header) != 0;
            std::optional<std::string> targetLayer = layerOf(header, false);
            if (!targetLayer) {
                // A scanned file in no layer is reported once, as itself.
                if (!scanned) violation(where + "include " + inc.name + " is not in any layer");
                continue;
            }
            if (layer && !table_.mayInclude(*layer, *targetLayer))
                violation(where + *layer + " includes " + inc.name + " of " + *targetLayer);
        }
    }

    // A pattern that places no file is either stale or shadowed by an earlier
    // line; either way files meant for its layer would fall to another one.
    void reportUnusedPatterns() {
        for (const LayerRule& rule : table_.rules)
            if (rule.filesAssigned == 0)
                violation(table_.fileName + ":" + std::to_string(rule.line) + ": pattern " + rule.pattern +
                          " of layer " + rule.layer + " places no file");
    }

    // Reports the include cycles between folders, with the include behind
    // each step.
    void reportCycles() {
        std::vector<std::string> folders;
        std::map<std::string, int> index;
        auto add = [&](const std::string& f) {
            if (index.emplace(f, static_cast<int>(folders.size())).second) folders.push_back(f);
        };
        for (const auto& [from, tos] : edges_) {
            add(from);
            for (const auto& [to, why] : tos) add(to);
        }
        const int count = static_cast<int>(folders.size());
        std::vector<std::vector<int>> next(count);
        for (const auto& [from, tos] : edges_)
            for (const auto& [to, why] : tos)
                if (from != to) next[index[from]].push_back(index[to]);

        // Tarjan's strongly connected components, iteratively.
        std::vector<int> order(count, -1), low(count, 0), group(count, -1);
        std::vector<bool> onStack(count, false);
        std::vector<int> stack;
        int counter = 0, groups = 0;
        for (int startNode = 0; startNode < count; ++startNode) {
            if (order[startNode] != -1) continue;
            std::vector<std::pair<int, std::size_t>> work{{startNode, 0}};
            order[startNode] = low[startNode] = counter++;
            stack.push_back(startNode);
            onStack[startNode] = true;
            while (!work.empty()) {
                auto& [v, pos] = work.back();
                if (pos < next[v].size()) {
                    int w = next[v][pos++];
                    if (order[w] == -1) {
                        order[w] = low[w] = counter++;
                        stack.push_back(w);
                        onStack[w] = true;
                        work.push_back({w, 0});
                    } else if (onStack[w]) {
                        low[v] = std::min(low[v], order[w]);
                    }
                    continue;
                }
                int done = v;
                work.pop_back();
                if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
                if (low[done] == order[done]) {
                    int w;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[w] = false;
                        group[w] = groups;
                    } while (w != done);
                    ++groups;
                }
            }
        }

        std::vector<std::vector<int>> members(groups);
        for (int v = 0; v < count; ++v) members[group[v]].push_back(v);
        // A shortest cycle through a folder, by a breadth-first search within
        // its group, as folder names starting and ending with that folder.
        auto shortestCycleThrough = [&](int first) {
            std::vector<int> cameFrom(count, -1);
            std::vector<int> queue{first};
            int last = -1;
            for (std::size_t q = 0; q < queue.size() && last == -1; ++q) {
                int v = queue[q];
                for (int w : next[v]) {
                    if (group[w] != group[first]) continue;
                    if (w == first) {
                        last = v;
                        break;
                    }
                    if (cameFrom[w] == -1) {
                        cameFrom[w] = v;
                        queue.push_back(w);
                    }
                }
            }
            std::vector<std::string> path{folders[first]};
            for (int v = last; v != first; v = cameFrom[v]) path.insert(path.begin() + 1, folders[v]);
            path.push_back(folders[first]);
            return path;
        };

        // One shortest cycle through each folder of every group of two or more,
        // each cycle told once, starting from its first folder by name. A group
        // of a parent folder and several subfolders thus shows every subfolder
        // that takes part, not just one of them.
        std::set<std::vector<std::string>> cycles;
        for (const std::vector<int>& m : members) {
            if (m.size() < 2) continue;
            for (int v : m) {
                std::vector<std::string> path = shortestCycleThrough(v);
                path.pop_back();
                std::rotate(path.begin(), std::min_element(path.begin(), path.end()), path.end());
                path.push_back(path.front());
                cycles.insert(path);
            }
        }
        for (const std::vector<std::string>& path : cycles) {
            std::string line = "include cycle between folders: " + path[0];
            for (std::size_t i = 1; i < path.size(); ++i) line += " -> " + path[i];
            violation(line);
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                const Edge& e = edges_[path[i]][path[i + 1]].front();
                std::cout << "  " << e.file << ":" << e.line << ": includes " << e.header << '\n';
            }
        }
    }

    fs::path root_;
    LayerTable table_;
    std::vector<std::string> files_;
    std::set<std::string> fileSet_;
    // folder -> included folder -> the includes that make that step
    std::map<std::string, std::map<std::string, std::vector<Edge>>> edges_;
    int includes_ = 0;
    int violations_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layer_check <source-root> <layers-file>\n";
        return 2;
    }
    try {
        std::error_code ec;
        fs::path root = fs::weakly_canonical(argv[1], ec);
        if (ec || !fs::is_directory(root)) throw UsageError{std::string("not a folder: ") + argv[1]};
        root = root.lexically_normal();
        if (!root.has_filename() && root.has_relative_path())
            root = root.parent_path(); // "/src/" -> "/src", so relative paths come out clean
        Checker checker(root, readLayerTable(argv[2]));
        return checker.run();
    } catch (const UsageError& e) {
        std::cerr << "layer_check: " << e.message << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "layer_check: " << e.what() << '\n';
        return 2;
    }
}
