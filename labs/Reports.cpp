/*
 * Turns the outcome of a lab check into terminal lines, totals, JUnit XML, JSON, a CSV table and
 * Gradescope's JSON. ShownHint and ResultText first settle how much of a case may be told, and
 * their raw text then passes through EscapeControls on its way into a format; XML entities and CSV
 * quotes are added after that step. The reports pair result i of a source with case i of the lab,
 * so the checks must come from that same lab, in its order. Nothing is kept between calls.
 */
#include "labs/Reports.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace ferrule {

namespace {

// The byte must arrive unsigned, since a negative char would index before the digit table. The
// high half goes first: 0x1B gives \x1B.
void AppendEscaped(std::string& out, unsigned char b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
}

// Serves decoded characters and raw Latin-1 bytes alike, as their codes agree up to FF. The bytes
// of UTF-8 text must be decoded first: É is C3 89, and 89 taken alone would count as a control.
bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The length of the valid UTF-8 character at text[i] and its code, or 0 when the bytes there are
// none (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
size_t Utf8Character(std::string_view text, size_t i, uint32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // least is the smallest code that needs this length, kept for the overlong test at the
        // end; the mask leaves the lead byte's payload bits.
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut off by
    // the end of the text.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes (3 << 6) | 0x29 =
        // 0xE9, which is é.
        code = (code << 6) | (b & 0x3F);
    }
    // These can be judged once all bits are in: C0 80 decodes to 0, below 0x80; ED A0 80 to the
    // surrogate D800; F4 90 80 80 to 110000.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Controls go first because XML 1.0 forbids most of them even as character references. The \xHH
// they become holds no markup character, so the two steps do not disturb each other. Both kinds of
// quote are replaced, so the result fits an attribute as well as element text.
std::string Xml(std::string_view text) {
    std::string out;
    for (char c : EscapeControls(text)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

// The result holds no control character and is valid UTF-8, so a second pass changes nothing.
std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t length = Utf8Character(text, i, code);
        if (length == 0 || IsControl(code)) {
            // An invalid sequence gives up one byte and decoding starts again at the next, so E2
            // 41 becomes \xE2 followed by A. A control of two bytes is written whole: U+0085
            // becomes \xC2\x85.
            const size_t bytes = length == 0 ? 1 : length;
            for (size_t k = 0; k < bytes; ++k) AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
            i += bytes;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Nothing is decoded here: a lone E9 passes through unchanged, where EscapeControls would write
// \xE9.
std::string EscapeControlBytes(std::string_view bytes, bool keepTabs) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (IsControl(b) && !(keepTabs && b == '\t'))
            AppendEscaped(out, b);
        else
            out += c;
    }
    return out;
}

std::string Latin1Text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (IsControl(b)) {
            AppendEscaped(out, b);
        } else if (b >= 0xA0) {
            // With 80..9F taken by the branch above, b is A0..FF and two bytes are enough: E9
            // gives C0 | 3 = C3, then 80 | 29 = A9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        } else {
            out += c;
        }
    }
    return out;
}

// An empty result stands for a case without a hint as well as for one withheld; ResultText needs
// no more to leave out its "Hint" part.
std::string ShownHint(const LabCase& labCase, const CaseResult& result, bool student) {
    if (result.passed || result.error || (student && labCase.hidden)) return {};
    return labCase.hint;
}

// Callers take an empty text as "say nothing more": CaseLine drops its colon and JUnitReport
// writes a bare element.
std::string ResultText(const LabCase& labCase, const CaseResult& result, bool student) {
    if (result.passed || (student && labCase.hidden)) return {};
    const std::string hint = ShownHint(labCase, result, student);
    return hint.empty() ? result.message : result.message + ". Hint: " + hint;
}

// Knows neither the hint nor whether the case is hidden, so the message of a failure is always on
// the line.
std::string CaseLine(const std::string& source, const std::string& caseName, const CaseResult& result) {
    std::string line = (result.passed ? "PASS  " : "FAIL  ") + EscapeControls(source) + "  " + EscapeControls(caseName);
    if (!result.passed) line += ": " + EscapeControls(result.message);
    return line;
}

std::string CaseLine(const std::string& source, const LabCase& labCase, const CaseResult& result, bool student) {
    std::string line =
        (result.passed ? "PASS  " : "FAIL  ") + EscapeControls(source) + "  " + EscapeControls(labCase.name);
    // Empty for a pass, so passed needs no test of its own; a hidden failure in a student's report
    // ends after the case's name.
    const std::string text = ResultText(labCase, result, student);
    if (!text.empty()) line += ": " + EscapeControls(text);
    return line;
}

std::string ScoreLine(const std::string& source, int points, int maxPoints) {
    return "SCORE  " + EscapeControls(source) + "  " + std::to_string(points) + "/" + std::to_string(maxPoints);
}

std::string Summary(size_t sources, size_t cases, size_t passed, size_t failed) {
    return std::to_string(sources) + (sources == 1 ? " source, " : " sources, ") + CaseSummary(cases, passed, failed);
}

std::string CaseSummary(size_t cases, size_t passed, size_t failed) {
    return std::to_string(cases) + (cases == 1 ? " case: " : " cases: ") + std::to_string(passed) + " passed, " +
           std::to_string(failed) + " failed";
}

// Whatever passed() does not count is failed, so cases that could not run are among the failures.
// The points stay 0 without a lab to give them.
Totals CountResults(const std::vector<SourceCheck>& checks) {
    Totals t;
    for (const SourceCheck& s : checks) {
        const size_t passed = s.passed();
        t.passed += passed;
        t.failed += s.cases.size() - passed;
    }
    return t;
}

Totals CountResults(const Lab& lab, const std::vector<SourceCheck>& checks) {
    Totals t = CountResults(checks);
    for (const SourceCheck& s : checks) {
        t.points += s.points(lab);
        // Added per source, even one that earned nothing: three sources in a lab worth 10 make a
        // maximum of 30.
        t.maxPoints += lab.maxPoints();
    }
    return t;
}

std::string ClassSummary(const Lab& lab, const std::vector<SourceCheck>& checks) {
    const Totals t = CountResults(lab, checks);
    // The cases are the lab's, while passed and failed run over all sources, so they need not add
    // up: 3 sources and 5 cases can give 12 passed and 3 failed.
    std::string line = Summary(checks.size(), lab.cases.size(), t.passed, t.failed);
    // Points are counted in an unscored lab too, as a case is worth 1 by default, but they are
    // shown only when some case sets them.
    if (lab.scored) line += ", " + std::to_string(t.points) + "/" + std::to_string(t.maxPoints) + " points";
    return line;
}

// The suites are built before the root element, whose attributes need the totals over all of them.
std::string JUnitReport(const Lab& lab, const std::vector<SourceCheck>& checks, bool student) {
    // Splits the cases not passed by their error flag, so none is counted both as a failure and as
    // an error.
    const auto count = [](const SourceCheck& s, bool errors) {
        return static_cast<size_t>(std::count_if(
            s.cases.begin(), s.cases.end(), [errors](const CaseResult& r) { return !r.passed && r.error == errors; }));
    };
    const auto seconds = [](double t) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", t);
        return std::string(buf);
    };
    size_t tests = 0, failures = 0, errors = 0;
    double total = 0;
    std::string suites;
    for (const SourceCheck& s : checks) {
        const std::string source = Xml(s.source);
        std::string classname = source;
        // Works on the escaped text, which is possible because no entity and no \xHH holds a dot:
        // class/bob.asm becomes class/bob_asm.
        std::replace(classname.begin(), classname.end(), '.', '_');
        double time = 0;
        std::string cases;
        // Stops at the shorter list, so neither index runs past its end.
        for (size_t i = 0; i < s.cases.size() && i < lab.cases.size(); ++i) {
            const CaseResult& r = s.cases[i];
            time += r.seconds;
            cases += "    <testcase name=\"" + Xml(lab.cases[i].name) + "\" classname=\"" + classname + "\" time=\"" +
                     seconds(r.seconds) + "\"";
            if (r.passed) {
                cases += "/>\n";
                continue;
            }
            const char* kind = r.error ? "error" : "failure";
            const std::string text = Xml(ResultText(lab.cases[i], r, student));
            // A student's hidden case lands here: the element still tells failure from error, but
            // carries no message.
            if (text.empty())
                cases += ">\n      <" + std::string(kind) + "/>\n    </testcase>\n";
            else
                cases += ">\n      <" + std::string(kind) + " message=\"" + text + "\">" + text + "</" + kind +
                         ">\n    </testcase>\n";
        }
        const size_t sourceFailures = count(s, false), sourceErrors = count(s, true);
        suites += "  <testsuite name=\"" + source + "\" tests=\"" + std::to_string(s.cases.size()) + "\" failures=\"" +
                  std::to_string(sourceFailures) + "\" errors=\"" + std::to_string(sourceErrors) +
                  "\" skipped=\"0\" time=\"" + seconds(time) + "\">\n" + cases + "  </testsuite>\n";
        tests += s.cases.size();
        failures += sourceFailures;
        errors += sourceErrors;
        total += time;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" + Xml(lab.title) + "\" tests=\"" +
           std::to_string(tests) + "\" failures=\"" + std::to_string(failures) + "\" errors=\"" +
           std::to_string(errors) + "\" skipped=\"0\" time=\"" + seconds(total) + "\">\n" + suites + "</testsuites>\n";
}

namespace {

// Characters beyond ASCII are written as they are. The replace handler puts U+FFFD for invalid
// UTF-8 where the default would throw; the reports escape their strings beforehand, so it is a
// second line of defence.
std::string Dumped(const nlohmann::ordered_json& j) {
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// All or nothing: a case that fails or could not run earns 0.
int CasePoints(const LabCase& c, const CaseResult& r) { return r.passed ? c.points : 0; }

// A CSV field: quoted when it holds a comma, a quote or a line break, its quotes doubled.
std::string CsvField(const std::string& text) {
    const std::string shown = EscapeControls(text); // no line break is left to quote
    if (shown.find_first_of(",\"") == std::string::npos) return shown;
    std::string quoted = "\"";
    for (char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

std::string JsonReport(const Lab& lab, const std::vector<SourceCheck>& checks, bool student) {
    const Totals totals = CountResults(lab, checks);
    nlohmann::ordered_json sources = nlohmann::ordered_json::array();
    for (const SourceCheck& s : checks) {
        nlohmann::ordered_json cases = nlohmann::ordered_json::array();
        for (size_t i = 0; i < s.cases.size() && i < lab.cases.size(); ++i) {
            const LabCase& c = lab.cases[i];
            const CaseResult& r = s.cases[i];
            // The message is blanked here rather than through ResultText, which would append the
            // hint; the hint has a field of its own. Verdict and points of a hidden case remain.
            const bool shown = !(student && c.hidden);
            // nlohmann makes an object of a braced list when every element is a pair starting with
            // a string; one element of another shape would turn the whole into an array.
            cases.push_back({{"name", EscapeControls(c.name)},
                             {"hidden", c.hidden},
                             {"passed", r.passed},
                             {"points", CasePoints(c, r)},
                             {"max_points", c.points},
                             {"message", shown ? EscapeControls(r.message) : std::string()},
                             {"hint", EscapeControls(ShownHint(c, r, student))}});
        }
        sources.push_back({{"source", EscapeControls(s.source)},
                           {"points", s.points(lab)},
                           {"max_points", lab.maxPoints()},
                           {"cases", std::move(cases)}});
    }
    const nlohmann::ordered_json report = {{"lab", EscapeControls(lab.title)}, {"sources", std::move(sources)},
                                           {"passed", totals.passed},          {"failed", totals.failed},
                                           {"points", totals.points},          {"max_points", totals.maxPoints}};
    return Dumped(report);
}

// There is no student form: hidden cases have their name and points in the table, and no message
// of any case is written.
std::string CsvReport(const Lab& lab, const std::vector<SourceCheck>& checks) {
    std::string csv = "source,score,max_score";
    for (const LabCase& c : lab.cases) csv += "," + CsvField(c.name);
    csv += "\r\n";
    for (const SourceCheck& s : checks) {
        csv += CsvField(s.source) + "," + std::to_string(s.points(lab)) + "," + std::to_string(lab.maxPoints());
        // Runs over the lab's cases, not the source's results, so every row has as many fields as
        // the heading; a result that is absent counts 0.
        for (size_t i = 0; i < lab.cases.size(); ++i)
            csv += "," + std::to_string(i < s.cases.size() ? CasePoints(lab.cases[i], s.cases[i]) : 0);
        csv += "\r\n";
    }
    return csv;
}

std::string GradescopeReport(const Lab& lab, const std::vector<SourceCheck>& checks, bool student) {
    nlohmann::ordered_json tests = nlohmann::ordered_json::array();
    int score = 0;
    for (const SourceCheck& s : checks) {
        // The scores of several sources add up to one total, and the tests of all of them share
        // one flat list.
        score += s.points(lab);
        for (size_t i = 0; i < s.cases.size() && i < lab.cases.size(); ++i) {
            const LabCase& c = lab.cases[i];
            const CaseResult& r = s.cases[i];
            const std::string name = checks.size() == 1 ? c.name : s.source + ": " + c.name;
            tests.push_back({{"name", EscapeControls(name)},
                             {"score", CasePoints(c, r)},
                             {"max_score", c.points},
                             {"output", EscapeControls(r.passed ? std::string("PASS") : ResultText(c, r, student))},
                             {"visibility", c.hidden ? "after_published" : "visible"}});
        }
    }
    return Dumped({{"score", score}, {"tests", std::move(tests)}});
}

} // namespace ferrule
