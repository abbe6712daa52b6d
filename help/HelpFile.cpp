/*
 * Parses the help text into topics in one pass over its lines, and later turns a topic's stored
 * body into HTML or a list of link targets. Bodies are kept raw: links are looked for when a body
 * is used, and both users go through ForEachLink, so they agree on what counts as a link.
 * KeywordTopicOf maps a selected source word to a topic name that FindHelpTopic can look up.
 * Nothing is remembered between calls, but a Link's views and the topic pointers refer to the
 * caller's body and topics, which must outlive them.
 */
#include "help/HelpFile.h"

#include <array>

namespace ferrule {

namespace {

struct Keyword {
    std::string_view key;
    std::string_view topic;
};

// The selected text and the topic it opens, in the order in which they are compared.
constexpr std::array<Keyword, 50> kKeywords{{
    {"AL", "CPU"},       {"BL", "CPU"},         {"CL", "CPU"},   {"DL", "CPU"},  {"CPU", "CPU"},   {";", "Semicolon"},
    {"[", "RAMADDRESS"}, {"RAM", "RAMADDRESS"}, {"ADD", "ADD"},  {"AND", "AND"}, {"CALL", "CALL"}, {"RET", "CALL"},
    {"CLI", "CLI"},      {"STI", "CLI"},        {"CLO", "CLO"},  {"CMP", "CMP"}, {"DB", "DB"},     {"DEC", "INC"},
    {"INC", "INC"},      {"DIV", "DIV"},        {"MOD", "DIV"},  {"END", "END"}, {"HALT", "HALT"}, {"IN", "IN"},
    {"OUT", "IN"},       {"INT", "INT"},        {"IRET", "INT"}, {"JMP", "JMP"}, {"JNO", "JNO"},   {"JNS", "JNS"},
    {"JNZ", "JNZ"},      {"JO", "JO"},          {"JS", "JS"},    {"JZ", "JZ"},   {"MOV", "MOV"},   {"MUL", "MUL"},
    {"NOP", "NOP"},      {"NOT", "NOT"},        {"OR", "OR"},    {"ORG", "ORG"}, {"POP", "PUSH"},  {"PUSH", "PUSH"},
    {"POPF", "PUSHF"},   {"PUSHF", "PUSHF"},    {"ROL", "ROL"},  {"ROR", "ROL"}, {"SHL", "SHL"},   {"SHR", "SHL"},
    {"SUB", "SUB"},      {"XOR", "XOR"},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into `s`, not a copy; a text of nothing but white space gives an empty view.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        // Blanks at the end of the text leave `start` at its end with nothing after it; without
        // the test they would add an empty word.
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

char FoldAsciiLetter(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// One [[NAME]] or [[NAME|text]] link: where it starts and ends in the body, its target as written
// and, after a bar, its text.
struct Link {
    size_t start = 0, end = 0;
    std::string_view target;
    bool hasText = false;
    std::string_view text;
};

// The link at `at`, if one begins there: "[[", a target of one or more characters other than ']' and
// '|', optionally '|' and a text without ']', then "]]".
bool LinkAt(std::string_view body, size_t at, Link& link) {
    // compare() cuts the length to what is left of the body, so a lone "[" at the end compares
    // unequal instead of being read past.
    if (body.compare(at, 2, "[[") != 0) return false;
    size_t i = at + 2;
    const size_t targetStart = i;
    while (i < body.size() && body[i] != ']' && body[i] != '|') ++i;
    if (i == targetStart) return false;
    // The fields are filled before the closing brackets are found, so the caller may use `link`
    // after a true result but not after a false one.
    link.start = at;
    link.target = body.substr(targetStart, i - targetStart);
    link.hasText = false;
    link.text = {};
    if (i < body.size() && body[i] == '|') {
        const size_t textStart = i + 1;
        size_t j = textStart;
        while (j < body.size() && body[j] != ']') ++j;
        // The text ended at the first ']', so "[[A|x] y]]" fails here: after "x" comes "] " and
        // not "]]".
        if (body.compare(j, 2, "]]") != 0) return false;
        link.hasText = true;
        link.text = body.substr(textStart, j - textStart);
        link.end = j + 2;
        return true;
    }
    if (body.compare(i, 2, "]]") != 0) return false;
    link.end = i + 2;
    return true;
}

// Calls `each` for every link of the body, left to right, the next search starting after a link.
template <typename Each>
void ForEachLink(std::string_view body, Each&& each) {
    Link link;
    size_t at = 0;
    while ((at = body.find("[[", at)) != std::string_view::npos) {
        if (LinkAt(body, at, link)) {
            each(link);
            at = link.end;
        } else {
            // Moves on by one character, not past the text just scanned, so a link further inside
            // it is still found: in "[[A|x] [[B]]" the try at 0 fails and the search goes on to 7.
            ++at;
        }
    }
}

} // namespace

std::vector<HelpTopic> ParseHelpText(std::string_view text) {
    std::vector<HelpTopic> topics;
    size_t from = 0;
    for (bool last = false; !last;) {
        size_t end = text.find('\n', from);
        // The piece after the last line break counts as a line even when it is empty, so a text
        // that ends in a break adds one empty line to the last topic's body.
        last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The blank in "#topic " keeps a line such as "#topics" out of this branch. A bare
        // "#topic" opens a topic without names, which FindHelpTopic cannot return.
        if (line.starts_with("#topic ") || line == "#topic") {
            topics.push_back({Words(line.substr(6)), {}, {}});
        } else if (line.starts_with("#--") || topics.empty()) {
            // Has to come before the branches below: they call topics.back(), which needs a topic
            // to exist.
            continue;
        } else if (line.starts_with("#title ") && topics.back().title.empty()) {
            // A title that is blank after trimming leaves the field empty, so a later #title line
            // can still set it; once it is set, further ones go to the body.
            topics.back().title = Trimmed(line.substr(7));
        } else {
            topics.back().body.append(line).push_back('\n');
        }
    }
    return topics;
}

std::vector<std::string> HelpLinks(std::string_view body) {
    std::vector<std::string> links;
    ForEachLink(body, [&](const Link& link) { links.emplace_back(Trimmed(link.target)); });
    return links;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
    return true;
}

// The pointer goes into `topics` and holds until that vector is changed or destroyed.
const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, std::string_view name) {
    for (const auto& t : topics)
        for (const auto& n : t.names)
            if (SameIgnoringAsciiCase(n, name)) return &t;
    return nullptr;
}

// The result refers to a string literal, so it does not depend on how long `trimmed` lives.
std::string_view KeywordTopicOf(std::string_view trimmed) {
    for (const auto& k : kKeywords)
        if (SameIgnoringAsciiCase(trimmed, k.key)) return k.topic;
    return "Default";
}

// Looks at each input character once, so the & of an entity just written is not escaped again.
std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HelpTopicHtml(const std::vector<HelpTopic>& topics, const HelpTopic& topic) {
    const std::string_view body = topic.body;
    std::string out = "<html><body>";
    if (!topic.title.empty()) out += "<h1>" + HtmlEscaped(topic.title) + "</h1>";
    // The first position of the body not yet copied to `out`: each link copies the stretch before
    // it, and what follows the last link is added at the end.
    size_t from = 0;
    ForEachLink(body, [&](const Link& link) {
        out.append(body.substr(from, link.start - from));
        const std::string_view target = Trimmed(link.target);
        std::string_view label = link.text;
        // Tests hasText and not an empty label: [[A|]] asks for an empty text and gets it, while
        // [[A]] takes the title of A, or the target itself when that topic is missing or untitled.
        if (!link.hasText) {
            const HelpTopic* t = FindHelpTopic(topics, target);
            label = t && !t->title.empty() ? std::string_view(t->title) : target;
        }
        // Target and label are plain text and get escaped; the body around them is HTML already
        // and is copied as it is.
        out += "<a href=\"topic:" + HtmlEscaped(target) + "\">" + HtmlEscaped(label) + "</a>";
        from = link.end;
    });
    out.append(body.substr(from));
    return out + "</body></html>";
}

} // namespace ferrule
