// The lab file reader: toml++ parses the text, then every key is checked against what a lab, a case
// and an expectation may hold. The first fault, in the order of the file, is the one reported.

#include "labs/LabFile.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "files/WholeFile.h"
#include "labs/TomlWithSoundBlanks.h"
#include "machine/RegisterText.h"

namespace ferrule {

namespace {

// Turns the text of a lab into a Lab, or into the position and wording of one fault. ReadLabFile
// fetches the file and derives a fallback title, ParseLab builds a fresh LabParser, and parse lets
// toml++ build a tree that top, labCase, given and expect then walk downwards, filling the structs
// they are handed. Each checker returns bool: on a fault it has already stored the error in error_
// through fail, so callers just pass false upwards and the half-filled lab is dropped. The parser
// also gathers case names and the scored mark across cases, so one instance serves one text.
constexpr size_t kScreenLength = 64;

using Entry = std::pair<const toml::key*, const toml::node*>;

// Orders by line first and by column within a line, so keys of an inline table on one line still
// compare correctly.
bool Before(const toml::source_region& a, const toml::source_region& b) {
    return a.begin.line != b.begin.line ? a.begin.line < b.begin.line : a.begin.column < b.begin.column;
}

// A table's keys in the order they stand in the file, so that the first fault reported is the first
// one a reader meets.
std::vector<Entry> InFileOrder(const toml::table& table) {
    // A toml++ table iterates by key name, not by position, hence the copy and sort. The entries
    // only point into the table, so the parsed tree must outlive the returned vector.
    std::vector<Entry> entries;
    for (auto&& [key, node] : table) entries.emplace_back(&key, &node);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return Before(a.first->source(), b.first->source()); });
    return entries;
}

// Shows the low eight bits only, always as two capital digits: 5 gives "05" and 255 gives "FF".
// Callers here pass addresses, ports and limits already within 0..255.
std::string Hex2(int v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "50", "0x50", "5": one or two hex digits with or without 0x; -1 for anything else.
int HexNumber(std::string_view text) {
    // The prefix is stripped only when something follows it: "0x5" becomes "5" and yields 5, while
    // a bare "0x" stays whole and fails at the x. The length test comes after stripping, so
    // "0x123" is refused as three digits.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty() || text.size() > 2) return -1;
    int v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// UTF-8 text as the machine's 8-bit characters (Latin-1); false for a character beyond U+00FF.
bool ToLatin1(std::string_view utf8, std::string& out) {
    // The output is cleared first, and after a false return it holds just the characters converted
    // before the bad one.
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            // Lead bytes C2 and C3 cover exactly U+0080 to U+00FF. For é the bytes are C3 A9: the
            // low two bits of C3 give C0, the low six of A9 give 29, and together they make E9.
            // The index moves on here so that the second byte is not read again as a character.
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return false; // toml++ hands over valid UTF-8, so this is a character above U+00FF
        }
    }
    return true;
}

// The parser's own words for a fault, except where they name the library rather than the file.
std::string ParseFault(std::string_view description) {
    // The depth limit belongs to the library, so its wording would mean little to somebody writing
    // a lab; other descriptions pass through unchanged.
    if (description.find("maximum nested value depth") != std::string_view::npos)
        return "arrays or tables are nested too deeply";
    return std::string(description);
}

// Holds the state of one parse. The device table is kept by reference and must outlive the parser;
// error_ means something only after a method has returned false.
class LabParser {
public:
    explicit LabParser(const DeviceTable& devices) : devices_(devices) {}

    // The parsed tree stays alive for the whole call because the checkers work with pointers into
    // it, while the Lab receives copies of its strings and numbers. The title starts as the
    // fallback and is replaced only if the text has a title key.
    LabRead parse(std::string_view text, const std::string& untitled) {
        toml::parse_result parsed = toml::parse(text);
        if (!parsed) {
            const toml::parse_error& e = parsed.error();
            return {std::nullopt,
                    {static_cast<int>(e.source().begin.line), static_cast<int>(e.source().begin.column),
                     ParseFault(e.description())}};
        }
        Lab lab;
        lab.title = untitled;
        if (!top(parsed.table(), lab)) return {std::nullopt, error_};
        // Copied last, since the mark is known only after the last case has been read.
        lab.scored = scored_;
        return {std::move(lab), {}};
    }

private:
    bool fail(const toml::source_region& at, std::string reason) {
        error_ = {static_cast<int>(std::max<toml::source_index>(at.begin.line, 1)),
                  static_cast<int>(std::max<toml::source_index>(at.begin.column, 1)), std::move(reason)};
        return false;
    }
    // For a fault with no node to point at: the empty region has line and column 0, which fail
    // turns into 1:1.
    bool failAtStart(std::string reason) { return fail(toml::source_region{}, std::move(reason)); }

    static std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

    bool unknown(const toml::key& key, const char* where) {
        return fail(key.source(), "unknown key " + Quoted(key.str()) + where);
    }

    // Both bounds are allowed values. Only a TOML integer is accepted, so 5.0 and true are
    // refused, and out is written only on success, which lets callers preload a default.
    bool whole(const toml::node& n, const std::string& what, int64_t least, int64_t most, int64_t& out) {
        const auto* v = n.as_integer();
        if (v == nullptr) return fail(n.source(), what + " must be a whole number");
        if (v->get() < least || v->get() > most)
            return fail(n.source(), what + " must be " + std::to_string(least) + ".." + std::to_string(most) +
                                        ", not " + std::to_string(v->get()));
        out = v->get();
        return true;
    }
    // The range check precedes the narrowing, so 256 is reported as out of 0..255 instead of
    // wrapping to 0.
    bool byte(const toml::node& n, const std::string& what, uint8_t& out) {
        int64_t v = 0;
        if (!whole(n, what, 0, 255, v)) return false;
        out = static_cast<uint8_t>(v);
        return true;
    }
    bool flag(const toml::node& n, const std::string& what, bool& out) {
        const auto* v = n.as_boolean();
        if (v == nullptr) return fail(n.source(), what + " must be true or false");
        out = v->get();
        return true;
    }
    bool text(const toml::node& n, const std::string& what, std::string& out) {
        const auto* v = n.as_string();
        if (v == nullptr) return fail(n.source(), what + " must be a string");
        out = v->get();
        return true;
    }
    // A string of the machine's characters.
    bool machineText(const toml::node& n, const std::string& what, std::string& out) {
        std::string utf8;
        if (!text(n, what, utf8)) return false;
        if (!ToLatin1(utf8, out)) return fail(n.source(), what + " holds a character beyond U+00FF");
        return true;
    }
    // Returns null after recording the fault, so a caller that sees null only has to return false.
    // The pointer belongs to the parsed tree.
    const toml::table* table(const toml::node& n, const std::string& what) {
        const auto* t = n.as_table();
        if (t == nullptr) fail(n.source(), what + " must be a table");
        return t;
    }
    const toml::array* array(const toml::node& n, const std::string& what) {
        const auto* a = n.as_array();
        if (a == nullptr) fail(n.source(), what + " must be an array");
        return a;
    }
    // Appends to out and stops at the first bad element, leaving the earlier bytes in it. An empty
    // array succeeds and adds nothing; whether that is acceptable is for the caller to decide.
    bool bytes(const toml::node& n, const std::string& what, std::vector<uint8_t>& out) {
        const toml::array* a = array(n, what);
        if (a == nullptr) return false;
        for (const toml::node& element : *a) {
            uint8_t b = 0;
            if (!byte(element, what + " byte", b)) return false;
            out.push_back(b);
        }
        return true;
    }
    // The length must be exactly N, which also makes each get(i) below valid. All elements share
    // the lower bound 0 and the upper bound most.
    template <size_t N>
    bool numbers(const toml::node& n, const std::string& what, int64_t most, std::array<int64_t, N>& out) {
        const toml::array* a = array(n, what);
        if (a == nullptr) return false;
        if (a->size() != N) return fail(n.source(), what + " must hold " + std::to_string(N) + " numbers");
        for (size_t i = 0; i < N; ++i)
            if (!whole(*a->get(i), what, 0, most, out[i])) return false;
        return true;
    }

    bool top(const toml::table& root, Lab& lab);
    bool labCase(const toml::table& t, uint64_t defaultSteps, LabCase& c);
    bool given(const toml::table& t, MachineValues& g);
    bool expect(const toml::table& t, Expectation& e);
    bool machineValues(std::string_view key, const toml::node& node, const char* where, MachineValues& v, bool& known);
    bool registerValues(const toml::table& t, MachineValues& v);
    bool flagValues(const toml::table& t, MachineValues& v);
    bool expectBytes(const toml::table& t, const char* what, int most, bool textAllowed,
                     std::vector<ExpectedBytes>& out);
    bool expectDevice(const toml::key& key, const toml::node& value, Expectation& e, bool& known);

    // The device whose tick the case key k sets, if any.
    const DeviceModelRow* deviceTicking(std::string_view k) const {
        for (const DeviceModelRow& r : devices_.rows)
            if (r.tickName != nullptr && k == r.tickName) return &r;
        return nullptr;
    }

    const DeviceTable& devices_;
    LabError error_;
    // Names seen so far in the whole lab, so that a duplicate is found across cases.
    std::set<std::string> names_;
    bool scored_ = false;

public:
    [[nodiscard]] bool scored() const { return scored_; }
};

// First sorts the root keys into their three places, then checks them in a fixed order. The step
// limit has to be read before the cases wherever it stands, because each case starts from it; an
// unknown root key is refused before any value is examined.
bool LabParser::top(const toml::table& root, Lab& lab) {
    const toml::node* title = nullptr;
    const toml::node* steps = nullptr;
    const toml::node* cases = nullptr;
    for (const auto& [key, node] : InFileOrder(root)) {
        if (key->str() == "title")
            title = node;
        else if (key->str() == "steps")
            steps = node;
        else if (key->str() == "case")
            cases = node;
        else
            return unknown(*key, "");
    }
    if (title && !text(*title, "title", lab.title)) return false;
    // Stays in force when the lab gives no steps, because whole is then not called.
    int64_t defaultSteps = static_cast<int64_t>(kDefaultStepLimit);
    if (steps && !whole(*steps, "steps", 1, kMaxLabSteps, defaultSteps)) return false;
    if (cases == nullptr) return failAtStart("the lab has no case");
    const toml::array* list = array(*cases, "case");
    if (list == nullptr) return false;
    if (list->empty()) return fail(cases->source(), "the lab has no case");
    // Index kMaxLabCases counts from zero, so the position reported is that of the first case too
    // many.
    if (list->size() > kMaxLabCases)
        return fail(list->get(kMaxLabCases)->source(),
                    "the lab has " + std::to_string(list->size()) + " cases, at most " + std::to_string(kMaxLabCases));
    for (const toml::node& element : *list) {
        const toml::table* t = table(element, "case");
        if (t == nullptr) return false;
        // The case is filled in place. The reference stays valid because nothing is added to
        // lab.cases until labCase returns.
        LabCase& c = lab.cases.emplace_back();
        if (!labCase(*t, static_cast<uint64_t>(defaultSteps), c)) return false;
    }
    return true;
}

bool LabParser::labCase(const toml::table& t, uint64_t defaultSteps, LabCase& c) {
    // Set before the keys are read, so a steps key in the case overrides the lab's limit wherever
    // it stands.
    c.run.stepLimit = defaultSteps;
    bool named = false;
    for (const auto& [key, node] : InFileOrder(t)) {
        const std::string_view k = key->str();
        int64_t n = 0;
        if (k == "name") {
            if (!text(*node, "name", c.name)) return false;
            if (c.name.empty()) return fail(node->source(), "a case name must not be empty");
            // insert reports in its second member whether the name was new, so the test and the
            // recording are one step. The comparison is exact: "Add" and "add" are two names.
            if (!names_.insert(c.name).second) return fail(node->source(), "duplicate case name " + Quoted(c.name));
            named = true;
        } else if (k == "keys") {
            std::string keys;
            if (!machineText(*node, "keys", keys)) return false;
            // Conversion to the machine's characters comes first and escapes second, so ParseKeys
            // sees one char per character. A backslash must survive TOML's own quoting to reach
            // it: either a literal string in single quotes or a doubled backslash.
            auto parsed = ParseKeys(keys);
            if (!parsed) return fail(node->source(), "keys hold a bad escape (\\e, \\n, \\\\ and \\xHH are known)");
            c.run.keys = std::move(*parsed);
        } else if (k == "timer") {
            if (!whole(*node, "timer", 0, kMaxLabSteps, n)) return false;
            c.run.timerPeriod = static_cast<uint64_t>(n);
        } else if (const DeviceModelRow* ticking = deviceTicking(k)) {
            if (!whole(*node, std::string(k), 0, kMaxLabSteps, n)) return false;
            // A period of 0 is accepted but adds no entry, the same as leaving the key out.
            if (n > 0) c.run.deviceTicks.push_back({ticking->id, static_cast<uint64_t>(n)});
        } else if (k == "steps") {
            if (!whole(*node, "steps", 1, kMaxLabSteps, n)) return false;
            c.run.stepLimit = static_cast<uint64_t>(n);
        } else if (k == "hidden") {
            if (!flag(*node, "hidden", c.hidden)) return false;
        } else if (k == "points") {
            if (!whole(*node, "points", 0, kMaxCasePoints, n)) return false;
            c.points = static_cast<int>(n);
            // Set by the presence of the key, not by its value: a lab whose only points key says 0
            // still counts as scored.
            scored_ = true;
        } else if (k == "hint") {
            if (!text(*node, "hint", c.hint)) return false;
        } else if (k == "given") {
            const toml::table* g = table(*node, "given");
            if (g == nullptr || !given(*g, c.given)) return false;
        } else if (k == "expect") {
            const toml::table* e = table(*node, "expect");
            if (e == nullptr || !expect(*e, c.expect)) return false;
        } else {
            return unknown(*key, " in a case");
        }
    }
    // Checked after the loop since the name may stand anywhere in the case. There is no key to
    // point at, so the position is that of the case's table.
    if (!named) return fail(t.source(), "a case has no name");
    return true;
}

// registers, flags and ram, in [case.given] and [case.expect] alike; known is false for another key.
bool LabParser::machineValues(std::string_view k, const toml::node& node, const char* where, MachineValues& v,
                              bool& known) {
    known = k == "registers" || k == "flags" || k == "ram";
    if (!known) return true;
    const toml::table* inner = table(node, std::string(k) + where);
    if (inner == nullptr) return false;
    return k == "registers" ? registerValues(*inner, v)
           : k == "flags"   ? flagValues(*inner, v)
                            : expectBytes(*inner, "ram", 0xFF, true, v.ram);
}

bool LabParser::given(const toml::table& t, MachineValues& g) {
    for (const auto& [key, node] : InFileOrder(t)) {
        bool known = false;
        if (!machineValues(key->str(), *node, " in [case.given]", g, known)) return false;
        if (!known) return unknown(*key, " in [case.given]");
    }
    return true;
}

bool LabParser::expect(const toml::table& t, Expectation& e) {
    const toml::node* error = nullptr;
    for (const auto& [key, node] : InFileOrder(t)) {
        const std::string_view k = key->str();
        bool known = true;
        if (k == "status") {
            std::string name;
            if (!text(*node, "status", name)) return false;
            // The name is looked up once and kept as an optional; an unknown name leaves it empty,
            // which is the fault tested next.
            e.status = RunEndNamed(name);
            if (!e.status)
                return fail(node->source(),
                            "status must be halted, error, divide-by-zero, stopped, no-key or step-limit");
        } else if (k == "error") {
            std::string message;
            if (!text(*node, "error", message)) return false;
            if (message.empty()) return fail(node->source(), "error must not be empty");
            e.error = std::move(message);
            // Remembered for the check after the loop, because error may stand before status in
            // the file.
            error = node;
        } else if (k == "out") {
            const toml::table* inner = table(*node, "out");
            if (inner == nullptr || !expectBytes(*inner, "out", 0x0F, false, e.out)) return false;
        } else if (k == "vdu") {
            std::string screen;
            if (!machineText(*node, "vdu", screen)) return false;
            if (screen.size() > kScreenLength)
                return fail(node->source(), "vdu is longer than the screen's 64 characters");
            // Trailing spaces are dropped so that padding in the lab does not matter: "HI  "
            // becomes "HI". For a blank or empty text find_last_not_of gives npos, and npos + 1
            // wraps to 0, so the whole string is erased. The length was tested before this, so
            // trailing spaces do count towards the 64.
            screen.erase(screen.find_last_not_of(' ') + 1);
            e.vdu = std::move(screen);
        } else if (k == "max_steps") {
            int64_t n = 0;
            if (!whole(*node, "max_steps", 1, kMaxLabSteps, n)) return false;
            e.maxSteps = static_cast<uint64_t>(n);
        } else {
            // An Expectation is passed as the MachineValues it extends, so registers, flags and
            // RAM are read by the same code as in the given table.
            if (!machineValues(k, *node, "", e, known)) return false;
            if (!known) {
                // machineValues has just cleared known, and expectDevice only ever clears it, so
                // it must be set again or a valid device key would be refused below.
                known = true; // unless expectDevice knows no such key either
                if (!expectDevice(*key, *node, e, known)) return false;
            }
        }
        if (!known) return unknown(*key, " in [case.expect]");
    }
    // An absent status also differs from Error, so an error text without any status is refused
    // too.
    if (error && e.status != RunEnd::Error) return fail(error->source(), "error needs status = \"error\"");
    return true;
}

// A device's own key (devices/common/DeviceTraits.h): its value read by the key's shape, then refused or
// kept in the devices' check order.
bool LabParser::expectDevice(const toml::key& key, const toml::node& value, Expectation& e, bool& known) {
    const std::string name(key.str());
    const DeviceModelRow* row = nullptr;
    for (const DeviceModelRow& r : devices_.rows)
        if (r.labKey.name != nullptr && name == r.labKey.name) row = &r;
    if (row == nullptr) {
        known = false;
        return true;
    }
    // Only the member that fits the key's kind is filled: one number, two numbers or the flag. A
    // new LabValueKind needs its own case here, or the value would be kept without being read.
    LabValue v;
    switch (row->labKey.kind) {
    case LabValueKind::Byte: {
        uint8_t b = 0;
        if (!byte(value, name, b)) return false;
        v.numbers[0] = b;
        break;
    }
    case LabValueKind::TwoBytes: {
        std::array<int64_t, 2> pair{};
        if (!numbers(value, name, 255, pair)) return false;
        v.numbers = {static_cast<int>(pair[0]), static_cast<int>(pair[1])};
        break;
    }
    case LabValueKind::Flag:
        if (!flag(value, name, v.flag)) return false;
        break;
    }
    // The device's own rule is optional and runs only once the shape is right, so it can rely on
    // the range 0..255. An empty string means that it accepts the value.
    if (row->labRefusal)
        if (std::string refused = row->labRefusal(v); !refused.empty()) return fail(value.source(), std::move(refused));
    // Finds the first kept device that is checked later and inserts in front of it, so the list is
    // sorted after every insertion. With orders 1 and 3 kept, a 2 goes between them; an equal
    // order goes behind those already there.
    const auto later = std::find_if(e.devices.begin(), e.devices.end(), [&](const DeviceExpectation& d) {
        return devices_.row(d.device).labKey.checkOrder > row->labKey.checkOrder;
    });
    e.devices.insert(later, DeviceExpectation{row->id, v});
    return true;
}

bool LabParser::registerValues(const toml::table& t, MachineValues& e) {
    for (const auto& [key, node] : InFileOrder(t)) {
        // The index returned is also the slot in registers; a negative one marks an unknown name
        // and must be refused before the cast to size_t.
        const int index = RegisterNamed(key->str());
        if (index < 0) return fail(key->source(), "unknown register " + Quoted(key->str()) + " (AL BL CL DL IP SP SR)");
        uint8_t b = 0;
        if (!byte(*node, std::string(key->str()), b)) return false;
        e.registers[static_cast<size_t>(index)] = b;
    }
    return true;
}

bool LabParser::flagValues(const toml::table& t, MachineValues& e) {
    for (const auto& [key, node] : InFileOrder(t)) {
        // The position in kLabFlagNames is the slot in flags, so the two must keep the same order.
        // The match is exact, so a lower-case "z" is unknown.
        const auto* name = std::find(kLabFlagNames.begin(), kLabFlagNames.end(), key->str());
        if (name == kLabFlagNames.end())
            return fail(key->source(), "unknown flag " + Quoted(key->str()) + " (I S O Z)");
        bool on = false;
        if (!flag(*node, "flag " + std::string(key->str()), on)) return false;
        e.flags[static_cast<size_t>(name - kLabFlagNames.begin())] = on;
    }
    return true;
}

// ram = { "50" = [1, 2], "C0" = "HI" } and out = { "01" = [0x84] }: hex keys, bytes from there on.
bool LabParser::expectBytes(const toml::table& t, const char* what, int most, bool textAllowed,
                            std::vector<ExpectedBytes>& out) {
    // places[i] is the node that out[i] came from, which requires out to be empty on entry. It
    // keeps the file position available once the entries are viewed in address order.
    std::vector<const toml::node*> places;
    for (const auto& [key, node] : InFileOrder(t)) {
        const int at = HexNumber(key->str());
        if (at < 0 || at > most)
            return fail(key->source(), std::string(what) + " key " + Quoted(key->str()) + " must be hex 00.." +
                                           Hex2(most) + ", with or without 0x");
        ExpectedBytes entry{at, {}};
        const std::string name = std::string(what) + " " + Hex2(at);
        // Text is for RAM only: "HI" becomes the bytes 48 49. For a port a string falls through to
        // bytes, which reports that an array is needed.
        if (textAllowed && node->is_string()) {
            std::string s;
            if (!machineText(*node, name, s)) return false;
            entry.bytes.assign(s.begin(), s.end());
        } else if (!bytes(*node, name, entry.bytes)) {
            return false;
        }
        // An empty array is refused for RAM but kept for a port, where the entry then has no
        // bytes.
        if (textAllowed && entry.bytes.empty()) return fail(node->source(), name + " holds no byte");
        if (at + static_cast<int>(entry.bytes.size()) - 1 > most)
            return fail(node->source(), name + " runs past " + Hex2(most));
        out.push_back(std::move(entry));
        places.push_back(node);
    }
    // By address, and no cell or port expected twice.
    std::vector<size_t> order(out.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return out[a].at < out[b].at; });
    // Comparing neighbours is enough: in address order, an entry that reaches a distant one also
    // reaches the one right after it.
    for (size_t i = 1; i < order.size(); ++i) {
        const ExpectedBytes& prev = out[order[i - 1]];
        const ExpectedBytes& cur = out[order[i]];
        // RAM entries cover a range: three bytes at 50 end at 52, so an entry at 52 overlaps (53 >
        // 52) and one at 53 does not. A port's bytes all belong to that port, so only equal
        // numbers clash. TOML cannot catch this itself, since "5" and "0x05" are different keys.
        const bool overlaps = textAllowed ? prev.at + static_cast<int>(prev.bytes.size()) > cur.at : prev.at == cur.at;
        if (overlaps) {
            // The larger index is the entry written later in the file, so the position points at
            // the addition and not at the one it collides with, whichever has the lower address.
            const size_t later = std::max(order[i - 1], order[i]);
            return fail(places[later]->source(), std::string(what) + " " + Hex2(cur.at) +
                                                     (textAllowed ? " overlaps " : " repeats ") + what + " " +
                                                     Hex2(prev.at));
        }
    }
    std::vector<ExpectedBytes> sorted;
    for (size_t i : order) sorted.push_back(std::move(out[i]));
    out = std::move(sorted);
    return true;
}

} // namespace

int Lab::maxPoints() const {
    int sum = 0;
    for (const LabCase& c : cases) sum += c.points;
    return sum;
}

// Builds a new parser for each call, so case names and the scored mark never carry over from one
// lab to the next.
LabRead ParseLab(std::string_view text, const DeviceTable& devices, const std::string& untitled) {
    return LabParser(devices).parse(text, untitled);
}

LabRead ParseLab(std::string_view text, const std::string& untitled) { return ParseLab(text, kDeviceTable, untitled); }

LabRead ReadLabFile(const std::string& path, const DeviceTable& devices) {
    // At most a lab file's size and one byte more is read: a larger file is refused with its size.
    const FileRead read = ReadWholeFile(path, {.limit = kMaxLabFileSize});
    if (!read.ok) return {std::nullopt, {0, 0, "cannot read " + path}};
    if (read.cut())
        return {std::nullopt,
                {0, 0,
                 path + " is too large: " + std::to_string(read.length) + " bytes, at most " +
                     std::to_string(kMaxLabFileSize)}};
    std::string untitled = std::filesystem::path(path).filename().string();
    // "lab1.toml" gives the title "lab1". The size must exceed 5 so that a file named just ".toml"
    // keeps its name instead of getting an empty title; the ending is matched in lower case only.
    if (untitled.size() > 5 && untitled.compare(untitled.size() - 5, 5, ".toml") == 0)
        untitled.resize(untitled.size() - 5);
    return ParseLab(read.bytes, devices, untitled);
}

std::string LabErrorText(const std::string& path, const LabError& error) {
    if (error.line == 0) return error.reason;
    return path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.reason;
}

} // namespace ferrule
