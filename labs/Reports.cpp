#include "labs/Reports.h"

#include <nlohmann/json.hpp>

namespace ferrule {

namespace {

void AppendEscaped(std::string& out, unsigned char b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
}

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
        length = 2, least = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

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

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t length = Utf8Character(text, i, code);
        if (length == 0 || IsControl(code)) {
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

std::string Latin1Text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (IsControl(b)) {
            AppendEscaped(out, b);
        } else if (b >= 0xA0) {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        } else {
            out += c;
        }
    }
    return out;
}

std::string CaseLine(const std::string& source, const std::string& caseName, const CaseResult& result) {
    std::string line = (result.passed ? "PASS  " : "FAIL  ") + EscapeControls(source) + "  " + EscapeControls(caseName);
    if (!result.passed) line += ": " + EscapeControls(result.message);
    return line;
}

std::string Summary(size_t sources, size_t cases, size_t passed, size_t failed) {
    return std::to_string(sources) + (sources == 1 ? " source, " : " sources, ") + CaseSummary(cases, passed, failed);
}

std::string CaseSummary(size_t cases, size_t passed, size_t failed) {
    return std::to_string(cases) + (cases == 1 ? " case: " : " cases: ") + std::to_string(passed) + " passed, " +
           std::to_string(failed) + " failed";
}

Totals CountResults(const std::vector<SourceCheck>& checks) {
    Totals t;
    for (const SourceCheck& s : checks) {
        const size_t passed = s.passed();
        t.passed += passed;
        t.failed += s.cases.size() - passed;
    }
    return t;
}

std::string JUnitReport(const Lab& lab, const std::vector<SourceCheck>& checks) {
    const Totals totals = CountResults(checks);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"" + Xml(lab.title) + "\" tests=\"" + std::to_string(totals.passed + totals.failed) +
           "\" failures=\"" + std::to_string(totals.failed) + "\" errors=\"0\">\n";
    for (const SourceCheck& s : checks) {
        const std::string source = Xml(s.source);
        xml += "  <testsuite name=\"" + source + "\" tests=\"" + std::to_string(s.cases.size()) + "\" failures=\"" +
               std::to_string(s.cases.size() - s.passed()) + "\" errors=\"0\">\n";
        for (size_t i = 0; i < s.cases.size() && i < lab.cases.size(); ++i) {
            const CaseResult& r = s.cases[i];
            xml += "    <testcase name=\"" + Xml(lab.cases[i].name) + "\" classname=\"" + source + "\"";
            if (r.passed) {
                xml += "/>\n";
                continue;
            }
            const std::string message = Xml(r.message);
            xml += ">\n      <failure message=\"" + message + "\">" + message + "</failure>\n    </testcase>\n";
        }
        xml += "  </testsuite>\n";
    }
    xml += "</testsuites>\n";
    return xml;
}

std::string JsonReport(const Lab& lab, const std::vector<SourceCheck>& checks) {
    const Totals totals = CountResults(checks);
    nlohmann::ordered_json sources = nlohmann::ordered_json::array();
    for (const SourceCheck& s : checks) {
        nlohmann::ordered_json cases = nlohmann::ordered_json::array();
        for (size_t i = 0; i < s.cases.size() && i < lab.cases.size(); ++i)
            cases.push_back({{"name", EscapeControls(lab.cases[i].name)},
                             {"passed", s.cases[i].passed},
                             {"message", EscapeControls(s.cases[i].message)}});
        sources.push_back({{"source", EscapeControls(s.source)}, {"cases", std::move(cases)}});
    }
    nlohmann::ordered_json report = {{"lab", EscapeControls(lab.title)},
                                     {"sources", std::move(sources)},
                                     {"passed", totals.passed},
                                     {"failed", totals.failed}};
    return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace ferrule
