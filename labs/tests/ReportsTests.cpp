// The reports: control characters and broken UTF-8 shown as \xHH, the terminal's lines and summary,
// and the JUnit XML and JSON documents.

#include "labs/Reports.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LabFixture.h"
#include "machine/tests/TestNames.h"

using namespace ferrule;

namespace {

// Hands ready-made results to the report functions and compares the text they return, either whole
// or after parsing it as JSON. No program is run: TwoSources and ScoredChecks write down the
// outcome for each source, and their results belong to the cases of TwoCaseLab and ScoredLab by
// position, so both sides must keep the same number and order. A table of short texts covers the
// escaping that the reports rely on. The later tests look at points, hints and hidden cases, in
// the teacher's form and in the student's.
struct EscapeCase {
    // Ends at the first NUL, so a row cannot hold that byte. MachineTextIsLatin1 passes one with
    // an explicit length.
    const char* text;
    // Also used as an input of its own, to show that a second pass leaves it alone.
    const char* shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << ferrule::testing::PlainName(c.text); }

// Broken UTF-8 is shown byte by byte. The rows include C0 AF, a longer form than needed, ED A0 80,
// a surrogate, and F4 90 80 80, beyond U+10FFFF. The literal "\xC2\x9B" is kept apart from "1m"
// because the compiler would take the 1 as another hex digit.
class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, ControlCharactersAndBrokenUtf8AsHex) {
    EXPECT_EQ(EscapeControls(GetParam().text), GetParam().shown);
    // This holds because a backslash is not escaped itself; otherwise \x07 would grow with each
    // pass.
    EXPECT_EQ(EscapeControls(GetParam().shown), GetParam().shown); // escaping again changes nothing
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Escaping, ::testing::Values(
    EscapeCase{"alice.asm", "alice.asm"},
    EscapeCase{"\x1b[2J\x1b]0;owned\x07.asm", "\\x1B[2J\\x1B]0;owned\\x07.asm"},
    EscapeCase{"tab\tnew\nline\r\x7f", "tab\\x09new\\x0Aline\\x0D\\x7F"},
    EscapeCase{"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    EscapeCase{"caf\xE9", "caf\\xE9"},                  // a Latin-1 byte is no UTF-8
    EscapeCase{"\xC2\x9B" "1m", "\\xC2\\x9B1m"},        // C1 control CSI, well encoded
    EscapeCase{"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"},
    EscapeCase{"cut \xE2\x82", "cut \\xE2\\x82"},
    EscapeCase{"\x80 stray", "\\x80 stray"}));
// clang-format on

TEST(Reports, MachineTextIsLatin1) {
    // Each input byte is one character, so E9 becomes C3 A9 and A0 becomes C2 A0. EscapeControls
    // would show a lone E9 as \xE9, since it expects UTF-8.
    EXPECT_EQ(Latin1Text("caf\xE9 \xA0!"), "caf\xC3\xA9 \xC2\xA0!");
    // The length of 4 is needed because the text begins with a NUL. The byte 9B is shown as one
    // code here, not as the two bytes of its UTF-8 form.
    EXPECT_EQ(Latin1Text(std::string("\0\x1b\x7f\x9b", 4)), "\\x00\\x1B\\x7F\\x9B");
}

TEST(Reports, TerminalLines) {
    // A passed case ends after its name, with no colon and no message.
    EXPECT_EQ(CaseLine("class/alice.asm", "counts", {true, ""}), "PASS  class/alice.asm  counts");
    EXPECT_EQ(CaseLine("bob\x1b.asm", "counts", {false, "AL is 05, expected 0A"}),
              "FAIL  bob\\x1B.asm  counts: AL is 05, expected 0A");
    // Messages are escaped as well as paths, since an assembler message can quote text of the
    // source.
    EXPECT_EQ(CaseLine("b.asm", "c", {false, "Got \x1b[31m."}), "FAIL  b.asm  c: Got \\x1B[31m.");
    EXPECT_EQ(Summary(1, 4, 3, 1), "1 source, 4 cases: 3 passed, 1 failed");
    // The second figure counts the cases of the lab, not the runs. Passed and failed count runs:
    // two sources with one case make 2, and 200 * 20 = 4000 is 3999 + 1 below.
    EXPECT_EQ(Summary(2, 1, 2, 0), "2 sources, 1 case: 2 passed, 0 failed");
    EXPECT_EQ(Summary(200, 20, 3999, 1), "200 sources, 20 cases: 3999 passed, 1 failed");
}

Lab TwoCaseLab() {
    // The title holds characters that XML must escape and JSON leaves alone. With no points set,
    // each case is worth one.
    return ValidLab("title = \"Lights & <more>\"\n[[case]]\nname = \"on\"\n[[case]]\nname = \"off\"\n");
}

std::vector<SourceCheck> TwoSources() {
    // One result passes and three fail. The second source has a control character in its name and
    // quotes, < and & in its messages.
    return {{"a.asm", {{true, ""}, {false, "OUT 01 #2 is 84, expected 30"}}},
            {"b\x1b.asm", {{false, "Got \"<\" & more"}, {false, "Got \"<\" & more"}}}};
}

TEST(Reports, JUnitHasASuitePerSourceAndACasePerCase) {
    std::vector<SourceCheck> checks = TwoSources();
    // 0.0125 + 0.25 = 0.2625, printed with three decimals as 0.263 for the suite and for the
    // whole. Results without a time print 0.000.
    checks[0].cases[0].seconds = 0.0125;
    checks[0].cases[1].seconds = 0.25;
    // The third value marks a source that could not run. Such results become error elements and
    // are not counted as failures, so six tests give 3 failures, 2 errors and 1 pass.
    checks.push_back({"class/c.d.asm", {{false, "cannot read class/c.d.asm", true}, {false, "line 3: Got X.", true}}});
    // In classname a dot becomes an underscore, as readers of JUnit files take dots for package
    // separators. The control character has to appear as \x1B, because XML 1.0 cannot hold it even
    // as an entity.
    const std::string xml = JUnitReport(TwoCaseLab(), checks);
    EXPECT_EQ(
        xml,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<testsuites name=\"Lights &amp; &lt;more&gt;\" tests=\"6\" failures=\"3\" errors=\"2\" skipped=\"0\" "
        "time=\"0.263\">\n"
        "  <testsuite name=\"a.asm\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\"0.263\">\n"
        "    <testcase name=\"on\" classname=\"a_asm\" time=\"0.013\"/>\n"
        "    <testcase name=\"off\" classname=\"a_asm\" time=\"0.250\">\n"
        "      <failure message=\"OUT 01 #2 is 84, expected 30\">OUT 01 #2 is 84, expected 30</failure>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "  <testsuite name=\"b\\x1B.asm\" tests=\"2\" failures=\"2\" errors=\"0\" skipped=\"0\" time=\"0.000\">\n"
        "    <testcase name=\"on\" classname=\"b\\x1B_asm\" time=\"0.000\">\n"
        "      <failure message=\"Got &quot;&lt;&quot; &amp; more\">Got &quot;&lt;&quot; &amp; more</failure>\n"
        "    </testcase>\n"
        "    <testcase name=\"off\" classname=\"b\\x1B_asm\" time=\"0.000\">\n"
        "      <failure message=\"Got &quot;&lt;&quot; &amp; more\">Got &quot;&lt;&quot; &amp; more</failure>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "  <testsuite name=\"class/c.d.asm\" tests=\"2\" failures=\"0\" errors=\"2\" skipped=\"0\" time=\"0.000\">\n"
        "    <testcase name=\"on\" classname=\"class/c_d_asm\" time=\"0.000\">\n"
        "      <error message=\"cannot read class/c.d.asm\">cannot read class/c.d.asm</error>\n"
        "    </testcase>\n"
        "    <testcase name=\"off\" classname=\"class/c_d_asm\" time=\"0.000\">\n"
        "      <error message=\"line 3: Got X.\">line 3: Got X.</error>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "</testsuites>\n");
}

TEST(Reports, JsonHoldsTheSameResults) {
    const nlohmann::json j = nlohmann::json::parse(JsonReport(TwoCaseLab(), TwoSources()));
    EXPECT_EQ(j["lab"], "Lights & <more>");
    EXPECT_EQ(j["passed"], 1);
    EXPECT_EQ(j["failed"], 3);
    EXPECT_EQ(j["points"], 1);
    // Two sources times two cases at one point each; within one source the maximum is 2.
    EXPECT_EQ(j["max_points"], 4);
    ASSERT_EQ(j["sources"].size(), 2u);
    EXPECT_EQ(j["sources"][0]["source"], "a.asm");
    EXPECT_EQ(j["sources"][0]["points"], 1);
    EXPECT_EQ(j["sources"][0]["max_points"], 2);
    EXPECT_EQ(j["sources"][1]["source"], "b\\x1B.asm");
    const nlohmann::json& cases = j["sources"][0]["cases"];
    ASSERT_EQ(cases.size(), 2u);
    // Compares the whole object, so a key too many fails as well as a missing one. The order of
    // keys plays no part here, which is why the raw text is compared at the end.
    EXPECT_EQ(cases[0], (nlohmann::json{{"name", "on"},
                                        {"hidden", false},
                                        {"passed", true},
                                        {"points", 1},
                                        {"max_points", 1},
                                        {"message", ""},
                                        {"hint", ""}}));
    EXPECT_EQ(cases[1]["message"], "OUT 01 #2 is 84, expected 30");
    EXPECT_EQ(cases[1]["points"], 0);
    // Keys in the order the report names them.
    EXPECT_EQ(JsonReport(TwoCaseLab(), {}), "{\n  \"lab\": \"Lights & <more>\",\n  \"sources\": [],\n  \"passed\": 0,\n"
                                            "  \"failed\": 0,\n  \"points\": 0,\n  \"max_points\": 0\n}\n");
}

// A lab with points, a hint and a hidden case, as the teacher's reports and the student's show it.
Lab ScoredLab() {
    // The points add up to 2 + 3 + 0 = 5 per source. The second name holds a comma and quotes,
    // which the CSV test needs.
    return ValidLab(R"(title = "Doubling"
[[case]]
name = "doubles 5"
points = 2
hint = "Add AL to itself."
[[case]]
name = "secret, \"quoted\""
points = 3
hidden = true
hint = "Think of 0."
[[case]]
name = "free"
points = 0
)");
}

std::vector<SourceCheck> ScoredChecks() {
    // The first source earns 3 + 0 = 3 of 5 and the second 2 of 5. A case worth nothing can pass
    // or fail without changing the score.
    return {{"ann.asm", {{false, "AL is 06, expected 0A"}, {true, ""}, {true, ""}}},
            {"bo,b.asm", {{true, ""}, {false, "AL is 01, expected 00"}, {false, "line 2: Got X.", true}}}};
}

TEST(Reports, PointsHintsAndHiddenCasesInTheTerminalLines) {
    const Lab lab = ScoredLab();
    const auto checks = ScoredChecks();
    EXPECT_EQ(CaseLine("ann.asm", lab.cases[0], checks[0].cases[0], false),
              "FAIL  ann.asm  doubles 5: AL is 06, expected 0A. Hint: Add AL to itself.");
    EXPECT_EQ(CaseLine("bo,b.asm", lab.cases[1], checks[1].cases[1], false),
              "FAIL  bo,b.asm  secret, \"quoted\": AL is 01, expected 00. Hint: Think of 0.");
    // A student sees a hidden case's name and verdict only; a source that cannot run shows no hint.
    EXPECT_EQ(CaseLine("bo,b.asm", lab.cases[1], checks[1].cases[1], true), "FAIL  bo,b.asm  secret, \"quoted\"");
    EXPECT_EQ(CaseLine("bo,b.asm", lab.cases[2], checks[1].cases[2], true), "FAIL  bo,b.asm  free: line 2: Got X.");
    // The results hold no points of their own, so points() needs the lab to look up what each
    // passed case is worth.
    EXPECT_EQ(ScoreLine("ann.asm", checks[0].points(lab), lab.maxPoints()), "SCORE  ann.asm  3/5");
    // The maximum is that of the lab times the number of sources: 5 * 2 = 10.
    EXPECT_EQ(ClassSummary(lab, checks), "2 sources, 3 cases: 3 passed, 3 failed, 5/10 points");
    // Without points the summary is as it always was.
    EXPECT_EQ(ClassSummary(TwoCaseLab(), TwoSources()), "2 sources, 2 cases: 1 passed, 3 failed");
}

TEST(Reports, StudentReportsHideWhatAHiddenCaseWouldGiveAway) {
    const Lab lab = ScoredLab();
    const auto checks = ScoredChecks();
    for (const std::string& report :
         {JUnitReport(lab, checks, true), JsonReport(lab, checks, true), GradescopeReport(lab, checks, true)}) {
        // The hidden case's message and hint must be gone from the whole text, wherever a format
        // might place them.
        EXPECT_EQ(report.find("AL is 01"), std::string::npos) << report;
        EXPECT_EQ(report.find("Think of 0"), std::string::npos) << report;
        // The hint of a visible case has to stay, so a report that simply drops hints fails here.
        EXPECT_NE(report.find("Add AL to itself."), std::string::npos) << report;
    }
    // The same call for the teacher does hold the message and hint, which shows that the searches
    // above look for text that can occur.
    EXPECT_NE(JUnitReport(lab, checks, false).find("AL is 01, expected 00. Hint: Think of 0."), std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(JsonReport(lab, checks, true));
    const nlohmann::json& secret = j["sources"][1]["cases"][1];
    EXPECT_EQ(secret["hidden"], true);
    EXPECT_EQ(secret["passed"], false);
    // The keys remain with empty values, so a program reading the report finds the same fields for
    // each case.
    EXPECT_EQ(secret["message"], "");
    EXPECT_EQ(secret["hint"], "");
    EXPECT_EQ(j["sources"][0]["cases"][0]["hint"], "Add AL to itself.");
    EXPECT_EQ(j["sources"][0]["cases"][0]["message"], "AL is 06, expected 0A");
}

TEST(Reports, CsvIsAGradebookRowPerSource) {
    // The cells hold points earned, not verdicts, so "free" shows 0 for the first source although
    // it passed. Fields with a comma or a quote are put in quotes, and quotes inside are doubled.
    EXPECT_EQ(CsvReport(ScoredLab(), ScoredChecks()),
              "source,score,max_score,doubles 5,\"secret, \"\"quoted\"\"\",free\r\n"
              "ann.asm,3,5,0,3,0\r\n"
              "\"bo,b.asm\",2,5,2,0,0\r\n");
    // Control characters never reach the spreadsheet: no field holds a line break.
    EXPECT_EQ(CsvReport(TwoCaseLab(), {{"x\ny.asm", {{true, ""}, {true, ""}}}}),
              "source,score,max_score,on,off\r\nx\\x0Ay.asm,2,2,1,1\r\n");
}

TEST(Reports, GradescopeResults) {
    // With a single source the tests carry the plain case names.
    const nlohmann::json one = nlohmann::json::parse(GradescopeReport(ScoredLab(), {ScoredChecks()[0]}));
    EXPECT_EQ(one["score"], 3);
    ASSERT_EQ(one["tests"].size(), 3u);
    EXPECT_EQ(one["tests"][0], (nlohmann::json{{"name", "doubles 5"},
                                               {"score", 0},
                                               {"max_score", 2},
                                               {"output", "AL is 06, expected 0A. Hint: Add AL to itself."},
                                               {"visibility", "visible"}}));
    // A hidden case still counts towards the score; Gradescope shows it to students only once
    // grades are published.
    EXPECT_EQ(one["tests"][1]["visibility"], "after_published");
    EXPECT_EQ(one["tests"][1]["score"], 3);
    // Several sources: each test names its source.
    const nlohmann::json both = nlohmann::json::parse(GradescopeReport(ScoredLab(), ScoredChecks()));
    EXPECT_EQ(both["score"], 5);
    ASSERT_EQ(both["tests"].size(), 6u);
    // Each source adds three tests, so index 3 is the first case of the second source.
    EXPECT_EQ(both["tests"][3]["name"], "bo,b.asm: doubles 5");
}

} // namespace
