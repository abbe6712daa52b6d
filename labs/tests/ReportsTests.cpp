// The reports: control characters and broken UTF-8 shown as \xHH, the terminal's lines and summary,
// and the JUnit XML and JSON documents.

#include "labs/Reports.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LabFixture.h"
#include "machine/tests/TestNames.h"

using namespace ferrule;

namespace {

struct EscapeCase {
    const char* text;
    const char* shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << ferrule::testing::PlainName(c.text); }

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, ControlCharactersAndBrokenUtf8AsHex) {
    EXPECT_EQ(EscapeControls(GetParam().text), GetParam().shown);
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
    EXPECT_EQ(Latin1Text("caf\xE9 \xA0!"), "caf\xC3\xA9 \xC2\xA0!");
    EXPECT_EQ(Latin1Text(std::string("\0\x1b\x7f\x9b", 4)), "\\x00\\x1B\\x7F\\x9B");
}

TEST(Reports, TerminalLines) {
    EXPECT_EQ(CaseLine("class/alice.asm", "counts", {true, ""}), "PASS  class/alice.asm  counts");
    EXPECT_EQ(CaseLine("bob\x1b.asm", "counts", {false, "AL is 05, expected 0A"}),
              "FAIL  bob\\x1B.asm  counts: AL is 05, expected 0A");
    EXPECT_EQ(CaseLine("b.asm", "c", {false, "Got \x1b[31m."}), "FAIL  b.asm  c: Got \\x1B[31m.");
    EXPECT_EQ(Summary(1, 4, 3, 1), "1 source, 4 cases: 3 passed, 1 failed");
    EXPECT_EQ(Summary(2, 1, 2, 0), "2 sources, 1 case: 2 passed, 0 failed");
    EXPECT_EQ(Summary(200, 20, 3999, 1), "200 sources, 20 cases: 3999 passed, 1 failed");
}

Lab TwoCaseLab() {
    return ValidLab("title = \"Lights & <more>\"\n[[case]]\nname = \"on\"\n[[case]]\nname = \"off\"\n");
}

std::vector<SourceCheck> TwoSources() {
    return {{"a.asm", {{true, ""}, {false, "OUT 01 #2 is 84, expected 30"}}},
            {"b\x1b.asm", {{false, "Got \"<\" & more"}, {false, "Got \"<\" & more"}}}};
}

TEST(Reports, JUnitHasASuitePerSourceAndACasePerCase) {
    const std::string xml = JUnitReport(TwoCaseLab(), TwoSources());
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<testsuites name=\"Lights &amp; &lt;more&gt;\" tests=\"4\" failures=\"3\" errors=\"0\">\n"
              "  <testsuite name=\"a.asm\" tests=\"2\" failures=\"1\" errors=\"0\">\n"
              "    <testcase name=\"on\" classname=\"a.asm\"/>\n"
              "    <testcase name=\"off\" classname=\"a.asm\">\n"
              "      <failure message=\"OUT 01 #2 is 84, expected 30\">OUT 01 #2 is 84, expected 30</failure>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "  <testsuite name=\"b\\x1B.asm\" tests=\"2\" failures=\"2\" errors=\"0\">\n"
              "    <testcase name=\"on\" classname=\"b\\x1B.asm\">\n"
              "      <failure message=\"Got &quot;&lt;&quot; &amp; more\">Got &quot;&lt;&quot; &amp; more</failure>\n"
              "    </testcase>\n"
              "    <testcase name=\"off\" classname=\"b\\x1B.asm\">\n"
              "      <failure message=\"Got &quot;&lt;&quot; &amp; more\">Got &quot;&lt;&quot; &amp; more</failure>\n"
              "    </testcase>\n"
              "  </testsuite>\n"
              "</testsuites>\n");
}

TEST(Reports, JsonHoldsTheSameResults) {
    const nlohmann::json j = nlohmann::json::parse(JsonReport(TwoCaseLab(), TwoSources()));
    EXPECT_EQ(j["lab"], "Lights & <more>");
    EXPECT_EQ(j["passed"], 1);
    EXPECT_EQ(j["failed"], 3);
    ASSERT_EQ(j["sources"].size(), 2u);
    EXPECT_EQ(j["sources"][0]["source"], "a.asm");
    EXPECT_EQ(j["sources"][1]["source"], "b\\x1B.asm");
    const nlohmann::json& cases = j["sources"][0]["cases"];
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0], (nlohmann::json{{"name", "on"}, {"passed", true}, {"message", ""}}));
    EXPECT_EQ(cases[1],
              (nlohmann::json{{"name", "off"}, {"passed", false}, {"message", "OUT 01 #2 is 84, expected 30"}}));
    // Keys in the order the report names them.
    EXPECT_EQ(JsonReport(TwoCaseLab(), {}), "{\n  \"lab\": \"Lights & <more>\",\n  \"sources\": [],\n  \"passed\": 0,\n"
                                            "  \"failed\": 0\n}\n");
}

} // namespace
