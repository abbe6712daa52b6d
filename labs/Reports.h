#pragma once
// The reports of a lab check: the terminal's lines and summary, JUnit XML, JSON, a CSV gradebook and
// Gradescope's results.json. Whatever comes from a student's source or a file name (a name, an
// assembler message, the screen's text) may hold control characters; every report shows them as
// \xHH, so a file cannot drive the teacher's terminal nor break the XML, JSON or CSV around it.
// A student's report (student true) shows a hidden case's name and verdict only.

#include <string>
#include <string_view>
#include <vector>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"

namespace ferrule {

// Valid UTF-8 stays as it is; a control character (00..1F, 7F, 80..9F) and every byte that is no
// part of a valid UTF-8 character become \xHH, byte by byte.
[[nodiscard]] std::string EscapeControls(std::string_view text);
// Byte by byte, the control characters (00..1F, 7F, 80..9F) as \xHH, but a tab when keepTabs; every
// other byte as it is: a source's own text (Latin-1 or UTF-8) as the batch tool's list and run print it.
[[nodiscard]] std::string EscapeControlBytes(std::string_view bytes, bool keepTabs);
// The machine's 8-bit characters (Latin-1) as UTF-8 text, control characters as \xHH.
[[nodiscard]] std::string Latin1Text(std::string_view bytes);

// What a report says of a case's result: the difference, and for a failure of a case with a hint
// ". Hint: <hint>" after it; nothing of a hidden case in a student's report. Not escaped.
[[nodiscard]] std::string ResultText(const LabCase& labCase, const CaseResult& result, bool student = false);
// The hint a failed case shows; empty for a pass, a case that could not run, or a hidden case in a
// student's report.
[[nodiscard]] std::string ShownHint(const LabCase& labCase, const CaseResult& result, bool student = false);

// "PASS  <source>  <case>" or "FAIL  <source>  <case>: <difference>".
[[nodiscard]] std::string CaseLine(const std::string& source, const std::string& caseName, const CaseResult& result);
// The same with the case's hint, and for a student without a hidden case's difference.
[[nodiscard]] std::string CaseLine(const std::string& source, const LabCase& labCase, const CaseResult& result,
                                   bool student);
// "SCORE  <source>  <points>/<max>": a source's score in a lab with points.
[[nodiscard]] std::string ScoreLine(const std::string& source, int points, int maxPoints);
// "<N> sources, <M> cases: <P> passed, <F> failed", with "1 source" and "1 case".
[[nodiscard]] std::string Summary(size_t sources, size_t cases, size_t passed, size_t failed);
// "<M> cases: <P> passed, <F> failed": the summary of one program.
[[nodiscard]] std::string CaseSummary(size_t cases, size_t passed, size_t failed);

// The totals over every source.
struct Totals {
    size_t passed = 0;
    size_t failed = 0;
    int points = 0;    // of the cases passed
    int maxPoints = 0; // every source's maximum
};
[[nodiscard]] Totals CountResults(const std::vector<SourceCheck>& checks);
[[nodiscard]] Totals CountResults(const Lab& lab, const std::vector<SourceCheck>& checks);
// The summary of a class: Summary, and ", <points>/<max> points" in a lab with points.
[[nodiscard]] std::string ClassSummary(const Lab& lab, const std::vector<SourceCheck>& checks);

// One testsuite per source, one testcase per case with its time in seconds; a wrong result is a
// <failure>, a source that cannot be read, is cut or does not assemble an <error>. The classname is
// the source's path with every "." made "_", so that no reader cuts it into package and class.
[[nodiscard]] std::string JUnitReport(const Lab& lab, const std::vector<SourceCheck>& checks, bool student = false);
// {"lab", "sources": [{"source", "points", "max_points", "cases": [{"name", "hidden", "passed",
// "points", "max_points", "message", "hint"}]}], "passed", "failed", "points", "max_points"}
[[nodiscard]] std::string JsonReport(const Lab& lab, const std::vector<SourceCheck>& checks, bool student = false);
// A gradebook (RFC 4180, CR LF): "source,score,max_score" and a column per case with the case's
// points; a row per source.
[[nodiscard]] std::string CsvReport(const Lab& lab, const std::vector<SourceCheck>& checks);
// Gradescope's results.json: "score" and per case "name", "score", "max_score", "output" and
// "visibility" ("visible", a hidden case "after_published"). With several sources each test's name
// starts with its source.
[[nodiscard]] std::string GradescopeReport(const Lab& lab, const std::vector<SourceCheck>& checks,
                                           bool student = false);

} // namespace ferrule
