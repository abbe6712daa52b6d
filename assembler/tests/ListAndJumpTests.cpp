// The list file line by line (TABs included), jump resolution, and the stages of an assembly.

#include <gtest/gtest.h>

#include "assembler/tests/AsmFixture.h"

using namespace ferrule;
using ferrule::test::Assemble;
using ferrule::test::StatusColour;

namespace {

// Assembles small sources through the fixture and compares what comes out as text: whole list
// lines with their TABs, the two bytes of a jump, the status captions and the selections. The list
// suite adds the fixed header and footer around each case's lines, so a case states just its own
// part. The jump suites read the image for displacements that resolve, and the status, the
// selection and the tail of the list for those that do not. The last tests follow the listener
// through the stages.
const std::vector<std::string> kHeader = {"; LIST FILE", ";", "; This shows the machine code that was generated and",
                                          "; the addresses at which the codes were stored.", ";"};

// Builds the complete list a case must equal. Success shows at both ends, as a suffix on the first
// header line and as two footer lines, so a failed parse is expected to have the bare header and
// nothing after its last line.
std::vector<std::string> WithHeader(bool success, std::vector<std::string> body) {
    std::vector<std::string> all = kHeader;
    if (success) all[0] += " : SUCCESS : No errors found.";
    all.insert(all.end(), body.begin(), body.end());
    if (success) {
        all.emplace_back(";");
        all.emplace_back("; SUCCESS : No errors found.");
    }
    return all;
}

TEST(ListFile, WorkedExampleByteForByte) {
    // The label takes no byte, so MOV lies at 00..02 and JMP at 03. The displacement counts back
    // from the jump's opcode, 00 - 03 = -3, which is listed as FD; END follows at 05.
    const auto a = Assemble("; Demo\r\nSTART: MOV AL,5 ; load\r\n\r\nJMP START\r\nEND");
    ASSERT_TRUE(a.ok);
    const std::string expected = "; LIST FILE : SUCCESS : No errors found.\n"
                                 ";\n"
                                 "; This shows the machine code that was generated and\n"
                                 "; the addresses at which the codes were stored.\n"
                                 ";\n"
                                 "; Demo\n"
                                 "START:\t\t\t;\t\t\n"
                                 "\tMOV\tAL,5\t; [00]  D0 00 05\t; load\n"
                                 "\t\t\t;\t\t\n"
                                 "\tJMP\tSTART\t; [03]  C0 FD\t\n"
                                 "\tEND\t\t; [05]  00\t\n"
                                 ";\n"
                                 "; SUCCESS : No errors found.";
    // The line end goes between lines and not after the last one, so the expected text stops
    // without it.
    EXPECT_EQ(a.assembler->listText("\n"), expected);
    // 11 characters for "; LIST FILE" and 29 for the success suffix, which is joined to the line
    // and does not replace it.
    EXPECT_EQ(a.assembler->listFile()[0].size(), 11u + 29u);
}

struct ListCase {
    const char* name;
    std::string source;
    bool success;
    // The first of these lands at index 5 of the list. A refused byte does not advance the
    // address, so HALT refused at 00 is listed at 00 - 1, printed as FFFFFFFF.
    std::vector<std::string> body; // the lines between header and footer
};

// GoogleTest prints a parameter with this operator when a case fails; without it the struct would
// be dumped as raw bytes.
std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << c.name; }

class ListLines : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListLines, AreExactly) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source);
    EXPECT_EQ(a.ok, c.success) << a.statusText();
    // Comparing whole vectors also catches a missing or surplus line, and a TAB too many at the
    // end of one.
    EXPECT_EQ(a.assembler->listFile(), WithHeader(c.success, c.body));
}

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLines,
    ::testing::Values(
        ListCase{"endAlone", "END", true, {"\tEND\t\t; [00]  00\t"}},
        ListCase{"secondCommentGetsItsOwnLine",
                 "NOP ; one\r\n   ; two\r\nEND",
                 true,
                 {"\tNOP\t\t; [00]  FF\t\t; one", "\t\t\t;\t\t\t; two", "\tEND\t\t; [01]  00\t"}},
        ListCase{"orgWithComment", "ORG 30 ; here\r\nEND", true, {"\tORG\t30\t;\t\t\t; here", "\tEND\t\t; [30]  00\t"}},
        ListCase{"commentEndingInQuestionMarkBeforeJump",
                 "L: NOP ; why??\r\nJMP L\r\nEND",
                 true,
                 {"L:\t\t\t;\t\t", "\tNOP\t\t; [00]  FF\t\t; why??", "\tJMP\tL\t; [01]  C0 FF\t", "\tEND\t\t; [03]  00\t"}},
        ListCase{"dbStringOneLinePerCharacter",
                 "DB \"Hi\" ; greet\r\nDB 7F\r\nEND",
                 true,
                 {"\tDB\tH\t; [00]  48\t", "\t\tI\t; [01]  49\t\t; greet", "\tDB\t7F\t; [02]  7F\t", "\tEND\t\t; [03]  00\t"}},
        ListCase{"bracketsInOperandField",
                 "MOV AL,[50]\r\nMOV [BL],CL\r\nCMP AL,[C0]\r\nEND",
                 true,
                 {"\tMOV\tAL,[50]\t; [00]  D1 00 50", "\tMOV\t[BL],CL\t; [03]  D4 01 02", "\tCMP\tAL,[C0]\t; [06]  DC 00 C0",
                  "\tEND\t\t; [09]  00\t"}},
        ListCase{"fullLineCommentsAndBlankLines",
                 ";a\r\n\r\n;b\r\n  ;c\r\nEND",
                 true,
                 {";a", "\t\t\t;\t\t", ";b\t;c", "\tEND\t\t; [00]  00\t"}},
        ListCase{"errorLinesThenRefusedByteLine",
                 "NOP\r\nORG 00\r\nHALT\r\nEND",
                 false,
                 {"\tNOP\t\t; [00]  FF\t", "\tORG\t00\t;\t\t", ";", "; Can not overwrite code already generated.",
                  "\tHALT\t\t; [FFFFFFFF]  00\t", ";", "; Can not overwrite code already generated.",
                  "\tEND\t\t; [FFFFFFFF]  00\t"}}));
// clang-format on

TEST(ListFile, IndentedCommentRightAfterTheHeaderJoinsItsLastLine) {
    // An indented comment is appended to the line before it when that line is a full-line comment.
    // Here that is the closing ";" of the header, so the body starts with END at index 5, and the
    // header itself is no longer the fixed text.
    const auto a = Assemble("  ; hi\r\nEND");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.assembler->listFile()[4], ";\t; hi");
    EXPECT_EQ(a.assembler->listFile()[5], "\tEND\t\t; [00]  00\t");
}

TEST(ListFile, LongLinesAreCutTo255Characters) {
    const std::string comment(400, 'c');
    const auto a = Assemble("NOP ;" + comment + "\r\n;" + comment + "\r\nEND");
    ASSERT_TRUE(a.ok);
    // The cut counts the whole line. The code part with its TABs takes 18 characters, which leaves
    // 237 for the comment, its semicolon included.
    EXPECT_EQ(a.assembler->listFile()[5], ("\tNOP\t\t; [00]  FF\t\t;" + comment).substr(0, 255));
    EXPECT_EQ(a.assembler->listFile()[6], (";" + comment).substr(0, 255));
}

// Jump resolution: displacement from the jump's opcode byte to the label, in -128..127.
struct JumpCase {
    const char* name;
    std::string source;
    // Opcode and displacement as hex. With the jump at 10 and the label at 8F the displacement is
    // 7F, the largest forward one; from 90 back to 10 it is -80 hex, or -128, stored as 80.
    std::string bytes; // at the jump, or the message
    // Cell of the jump's opcode, not of the label; in twoJumpsSameLabel it picks the second jump.
    int address;
};

std::ostream& operator<<(std::ostream& os, const JumpCase& c) { return os << c.name; }

// The instantiated cases are registered under Cases/Jumps, which keeps them apart from the plain
// tests of the suite Jumps further down.
class Jumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jumps, Resolve) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source);
    ASSERT_TRUE(a.ok) << a.statusText();
    EXPECT_EQ(a.Bytes(c.address, 2), c.bytes);
}

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Jumps,
                         ::testing::Values(JumpCase{"toItself", "HERE: JMP HERE\r\nEND", "C0 00", 0},
                                           JumpCase{"labelRightAfter", "JMP NEXT\r\nNEXT: END", "C0 02", 0},
                                           JumpCase{"forward127", "ORG 10\r\nJMP L\r\nORG 8F\r\nL: END", "C0 7F", 0x10},
                                           JumpCase{"back128", "ORG 10\r\nL: NOP\r\nORG 90\r\nJNZ L\r\nEND", "C2 80", 0x90},
                                           JumpCase{"caseInsensitive", "loop: jz LOOP\r\nEND", "C1 00", 0},
                                           JumpCase{"twoJumpsSameLabel", "JMP L\r\nL: JMP L\r\nEND", "C0 00", 2}));
// clang-format on

struct JumpErrorCase {
    const char* name;
    std::string source;
    std::string message;
    // Zero-based offset of the label operand in the source, with CR and LF counted as two
    // characters: in forward128 the first line takes 8, "JMP " another 4, so L is at 12.
    int start;
};

std::ostream& operator<<(std::ostream& os, const JumpErrorCase& c) { return os << c.name; }

class JumpErrors : public ::testing::TestWithParam<JumpErrorCase> {};

TEST_P(JumpErrors, ReportAtTheOperand) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.statusText(), c.message);
    // The error is the last thing selected, so the last entry is the one to check; its length is
    // not compared here.
    EXPECT_EQ(a.listener->selections.back().first, c.start);
    // The footer was written before the jumps were resolved; the error lines follow it.
    const auto& l = a.assembler->listFile();
    EXPECT_EQ(l.front(), "; LIST FILE : SUCCESS : No errors found.");
    // Counted from the end: this footer line, the ";" that opens an error report, then the
    // message.
    EXPECT_EQ(l[l.size() - 3], "; SUCCESS : No errors found.");
    EXPECT_EQ(l.back(), "; " + c.message);
}

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, JumpErrors,
    ::testing::Values(JumpErrorCase{"noDestination", "JMP NOWHERE\r\nEND", "Jump without a destination.  NOWHERE", 4},
                      JumpErrorCase{"forward128", "ORG 10\r\nJMP L\r\nORG 90\r\nL: END", "Jump can not exceed -128..127  L", 12},
                      JumpErrorCase{"back129", "ORG 10\r\nL: NOP\r\nORG 91\r\nJMP L\r\nEND", "Jump can not exceed -128..127  L", 28},
                      JumpErrorCase{"labelAfterEnd", "JMP L\r\nEND\r\nL:", "Jump without a destination.  L", 4}));
// clang-format on

TEST(Jumps, TheFirstFailingJumpInTokenOrderStopsTheRest) {
    // B stops the resolving, so the later jump to A stays open although A is defined, and the
    // missing C is never reported.
    const auto a = Assemble("A: JMP A\r\nJMP B\r\nJMP A\r\nJMP C\r\nEND");
    EXPECT_EQ(a.statusText(), "Jump without a destination.  B");
    EXPECT_EQ(a.Bytes(0, 8), "C0 00 C0 ?? C0 ?? C0 ??");
    // An unresolved cell still holds the value 0; its state is what tells it from a real
    // displacement of 0, such as the one in cell 1.
    EXPECT_EQ(a.Cell(3).value, 0);
    EXPECT_EQ(a.Cell(5).value, 0);
    const auto& list = a.assembler->listFile();
    EXPECT_EQ(list[6], "\tJMP\tA\t; [00]  C0 00\t");
    EXPECT_EQ(list[7], "\tJMP\tB\t; [02]  C0 ??\t");
    EXPECT_EQ(list[8], "\tJMP\tA\t; [04]  C0 ??\t");
}

TEST(Jumps, TheFirstDefinitionOfALabelIsTheDestination) {
    const auto a = Assemble("L: NOP\r\nL: NOP\r\nJMP L\r\nEND");
    EXPECT_EQ(a.statusText(), "Duplicate destination labels are not allowed.");
    // Tokens 0 and 2 are the two labels with NOP between them. The first keeps its address, and
    // the refused second is not marked as a label, so it can not become a destination.
    EXPECT_EQ(a.assembler->tokenAt(0)->address, 0);
    EXPECT_TRUE(a.assembler->tokenAt(0)->isLabel);
    EXPECT_FALSE(a.assembler->tokenAt(2)->isLabel);
}

TEST(Jumps, ReassemblyForgetsTheLabelsOfThePreviousProgram) {
    ferrule::test::Assembled a;
    const std::string first = "L: JMP L\r\nEND", second = "JMP L\r\nEND";
    ASSERT_TRUE(a.assembler->assemble(first, first.size()));
    EXPECT_FALSE(a.assembler->assemble(second, second.size()));
    EXPECT_EQ(a.statusText(), "Jump without a destination.  L");
    EXPECT_EQ(a.Bytes(0, 3), "C0 ?? 00");
}

// The assembler's stages, as the status line shows them.
TEST(Assembly, StagesAddUpOnTheStatusLine) {
    auto a = Assemble("NOP\r\nEND");
    ASSERT_TRUE(a.ok);
    // Each caption repeats the stages before it; the leading blank comes from the recording
    // listener.
    const std::vector<std::string> expected = {" Make tokens.", " Make tokens.  Parse tokens.",
                                               " Make tokens.  Parse tokens.  Calculate jumps.",
                                               " Make tokens.  Parse tokens.  Calculate jumps.  Success."};
    EXPECT_EQ(a.listener->statuses, expected);
    EXPECT_EQ(a.listener->backs.back(), StatusColour::Green);
    EXPECT_EQ(a.listener->selections.back(), std::make_pair(0, 3)); // the first statement
}

TEST(Assembly, FailedParseSkipsTheLaterStages) {
    auto a = Assemble("FOO");
    // Two stage texts and the error message, which replaces the stages instead of being added to
    // them.
    EXPECT_EQ(a.listener->statuses.size(), 3u);
    EXPECT_EQ(a.listener->statuses[1], " Make tokens.  Parse tokens.");
}

TEST(Assembly, ProgramAtOrg10SelectsNothing) {
    auto a = Assemble("ORG 10\r\nNOP\r\nEND");
    ASSERT_TRUE(a.ok);
    // No statement lies at address 00 here, and the last selection is an empty one at the start of
    // the source.
    EXPECT_EQ(a.listener->selections.back(), std::make_pair(0, 0));
}

} // namespace
