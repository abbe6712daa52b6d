#pragma once
// The reports of a lab check: the terminal's lines and summary, JUnit XML and JSON. Whatever comes
// from a student's source or a file name (a name, an assembler message, the screen's text) may hold
// control characters; every report shows them as \xHH, so a file cannot drive the teacher's terminal
// nor break the XML or JSON around it.

#include <string>
#include <string_view>
#include <vector>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"

namespace ferrule {

// Valid UTF-8 stays as it is; a control character (00..1F, 7F, 80..9F) and every byte that is no
// part of a valid UTF-8 character become \xHH, byte by byte.
[[nodiscard]] std::string EscapeControls(std::string_view text);
// The machine's 8-bit characters (Latin-1) as UTF-8 text, control characters as \xHH.
[[nodiscard]] std::string Latin1Text(std::string_view bytes);

// "PASS  <source>  <case>" or "FAIL  <source>  <case>: <difference>".
[[nodiscard]] std::string CaseLine(const std::string& source, const std::string& caseName, const CaseResult& result);
// "<N> sources, <M> cases: <P> passed, <F> failed", with "1 source" and "1 case".
[[nodiscard]] std::string Summary(size_t sources, size_t cases, size_t passed, size_t failed);
// "<M> cases: <P> passed, <F> failed": the summary of one program.
[[nodiscard]] std::string CaseSummary(size_t cases, size_t passed, size_t failed);

// The totals over every source.
struct Totals {
    size_t passed = 0;
    size_t failed = 0;
};
[[nodiscard]] Totals CountResults(const std::vector<SourceCheck>& checks);

// One testsuite per source, one testcase per case, the difference as the failure's text.
[[nodiscard]] std::string JUnitReport(const Lab& lab, const std::vector<SourceCheck>& checks);
// {"lab": title, "sources": [{"source", "cases": [{"name", "passed", "message"}]}], "passed", "failed"}
[[nodiscard]] std::string JsonReport(const Lab& lab, const std::vector<SourceCheck>& checks);

} // namespace ferrule
