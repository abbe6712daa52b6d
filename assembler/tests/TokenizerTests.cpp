// The scanner: token texts, positions and lengths, blank-line tokens, cuts; the token-list helpers.

#include <gtest/gtest.h>

#include <random>

#include "assembler/tests/AsmFixture.h"

using namespace ferrule;
using ferrule::test::RecordingListener;

namespace {

// One scanned token flattened for comparison: its text plus the place it came from. `len` counts
// source characters and need not equal `text.size()`: 300 letters give a 255-character text with
// `len` 300, and a blank line gives "#" with `len` 0. The defaulted equality lets whole vectors be
// compared in one expectation.
struct Tok {
    std::string text;
    int start;
    int len;
    bool operator==(const Tok&) const = default;
};

// GoogleTest finds this operator by argument lookup and uses it to print both lists when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Tok& t) {
    return os << "{\"" << t.text << "\", " << t.start << ", " << t.len << "}";
}

// `source` is a `std::string` so that a case can hold a NUL byte; a plain C string would end
// there.
struct ScanCase {
    const char* name;
    std::string source;
    std::vector<Tok> tokens;
};

// Prints the name alone, which keeps raw bytes and the 300-letter source out of the parameter's
// description.
std::ostream& operator<<(std::ostream& os, const ScanCase& c) { return os << c.name; }

// Runs the scanner on a fresh `Assembler`, so no state passes from one case to the next. The size
// given is the true one, unlike in the block-read tests below.
std::vector<Tok> Scan(const std::string& source) {
    Assembler m;
    m.makeTokens(source, source.size());
    std::vector<Tok> out;
    for (const auto& e : m.tokens()) {
        // Each entry holds the text twice, directly and through its token; the two must agree
        // before one of them stands for both.
        EXPECT_EQ(e.text, e.token->text);
        out.push_back({e.token->text, e.token->span.start, e.token->span.length});
    }
    return out;
}

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

// In the expected lists a blank line appears as "#" with length 0, placed at the start of the
// token before it: after "A," that is 1, the comma's position.
TEST_P(ScannerTable, GivesTheseTokens) { EXPECT_EQ(Scan(GetParam().source), GetParam().tokens); }

// Longer than the 255 characters a token's text keeps, so the cut and the full count can be told
// apart.
const std::string k300(300, 'a');

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerTable,
    ::testing::Values(
        ScanCase{"lowerCaseInstruction", "mov al,bl", {{"MOV", 0, 3}, {"AL", 4, 2}, {",", 6, 1}, {"BL", 7, 2}}},
        ScanCase{"blanksAroundSeparators",
                 "MOV AL , [ 50 ]",
                 {{"MOV", 0, 3}, {"AL", 4, 2}, {",", 7, 1}, {"[", 9, 1}, {"50", 11, 2}, {"]", 14, 1}}},
        ScanCase{"fullLineComment", "; Hello", {{"# Hello", 0, 7}}},
        ScanCase{"commentAfterStatement", "NOP ; Hello", {{"NOP", 0, 3}, {"; Hello", 4, 7}}},
        ScanCase{"indentedComment", "  ;x,y \"z\"", {{";x,y \"z\"", 2, 8}}},
        ScanCase{"commentAtLineStartAfterBreak", "NOP\r\n;Ab", {{"NOP", 0, 3}, {"#Ab", 5, 3}}},
        ScanCase{"stringKeepsSeparators", "DB \"Hi, there;\"", {{"DB", 0, 2}, {"\"HI, THERE;\"", 3, 11}}},
        ScanCase{"unclosedStringAtEnd", "DB \"AB", {{"DB", 0, 2}, {"\"AB", 3, 3}}},
        ScanCase{"unclosedStringAtBreak", "DB \"ab\r\nNOP", {{"DB", 0, 2}, {"\"AB", 3, 3}, {"NOP", 8, 3}}},
        ScanCase{"wordThenString", "ABC\"DEF\"", {{"ABC", 0, 3}, {"\"DEF\"", 3, 4}}},
        ScanCase{"emptyLinesCrLf", "NOP\r\n\r\n\r\nHALT", {{"NOP", 0, 3}, {"#", 0, 0}, {"#", 0, 0}, {"HALT", 9, 4}}},
        ScanCase{"lineOfBlanksIsNoBlankLine", "NOP\r\n  \r\n\r\nHALT", {{"NOP", 0, 3}, {"#", 0, 0}, {"HALT", 11, 4}}},
        ScanCase{"breakAfterSeparatorFindsNothingPending", "A,\r\n\r\n\r\nB", {{"A", 0, 1}, {",", 1, 1}, {"#", 1, 0}, {"#", 1, 0}, {"B", 8, 1}}},
        ScanCase{"emptyFirstLine", "\r\nNOP", {{"NOP", 2, 3}}},
        ScanCase{"lfOnlyBreaksMakeNoBlankLines", "NOP\n\n\nHALT", {{"NOP", 0, 3}, {"HALT", 6, 4}}},
        ScanCase{"crOnlyBreaks", "NOP\r\r\rHALT", {{"NOP", 0, 3}, {"#", 0, 0}, {"HALT", 6, 4}}},
        ScanCase{"labelGluedToMnemonic", "START:MOV", {{"START:MOV", 0, 9}}},
        ScanCase{"labelThenMnemonic", "start: mov", {{"START:", 0, 6}, {"MOV", 7, 3}}},
        ScanCase{"blanksAndBreaksOnly", "  \r\n \t\r\n  \r\n", {}},
        ScanCase{"empty", "", {}},
        ScanCase{"hashWordKeepsCase", "#abc x", {{"#abc", 0, 4}, {"X", 5, 1}}},
        ScanCase{"nulAndHighBytesStayInWords", std::string("a\0b \xE9z", 6), {{std::string("A\0B", 3), 0, 3}, {"\xE9Z", 4, 2}}},
        ScanCase{"tokenCutAt255CharactersButCountsAll", k300 + " X", {{std::string(255, 'A'), 0, 300}, {"X", 301, 1}}},
        ScanCase{"separatorEndsWord", "AL]", {{"AL", 0, 2}, {"]", 2, 1}}}));
// clang-format on

TEST(MakeTokens, ReportsABlockReadErrorAndTokenizesWhatWasRead) {
    RecordingListener d;
    Assembler m(&d);
    // Five bytes are promised but only three exist, which makes the read fall short.
    m.makeTokens("NOP", 5);
    EXPECT_EQ(d.blockReadErrors, 1);
    ASSERT_EQ(m.tokens().size(), 1u);
    EXPECT_EQ(m.sourceText(), "NOP");
    // The listener is not reset, so a count still at 1 shows that a matching size adds no error.
    m.makeTokens("NOP", 3);
    EXPECT_EQ(d.blockReadErrors, 1);
}

TEST(MakeTokens, ReadsOneBlockOfAtMost32768Bytes) {
    // The blanks fill all but the last byte of the block, which puts "A" exactly on its final
    // position and "BCDEF" beyond it.
    std::string source(kReadBlock - 1, ' ');
    source += "ABCDEF"; // only "A" lies inside the block
    RecordingListener d;
    Assembler m(&d);
    m.makeTokens(source, source.size());
    EXPECT_EQ(d.blockReadErrors, 1);
    ASSERT_EQ(m.tokens().size(), 1u);
    EXPECT_EQ(m.tokens()[0].text, "A");
    EXPECT_EQ(m.sourceText().size(), kReadBlock);
}

TEST(TokenHelpers, FallBackToTheLastTokenAndAreSafeOnAnEmptyList) {
    Assembler m;
    m.makeTokens("", 0);
    EXPECT_EQ(m.currentText(), "");
    EXPECT_EQ(m.currentToken(), nullptr);
    EXPECT_EQ(m.previousToken(), nullptr);
    EXPECT_FALSE(m.takeComment());
    EXPECT_FALSE(m.accept("NOP"));

    m.makeTokens("INC AL", 6);
    // With two tokens the valid indexes are 0 and 1. `tokenAt` is strict and gives null on either
    // side, whereas the cursor helpers below fall back to the last token.
    EXPECT_EQ(m.tokenAt(-1), nullptr);
    EXPECT_EQ(m.tokenAt(2), nullptr);
    m.setCursor(0);
    EXPECT_EQ(m.previousToken(), m.tokenAt(1)); // index -1 lies outside: the last record
    // Far past the end on purpose: both the current index 7 and the previous index 6 lie outside
    // the list.
    m.setCursor(7);
    EXPECT_EQ(m.currentText(), "AL");
    EXPECT_EQ(m.previousToken(), m.tokenAt(1));
    EXPECT_TRUE(m.accept("AL")); // the last token answers past the end
    // The cursor is not clamped to the list: a successful accept moves it on from 7 to 8, so
    // repeated accepts of the last token would keep succeeding.
    EXPECT_EQ(m.cursor(), 8);
}

TEST(TokenHelpers, ExpectNamesWhatItGotAndMarksIt) {
    RecordingListener d;
    Assembler m(&d);
    m.makeTokens("MOV AL 05", 9);
    // Index 2 is "05", which starts at 7 and has length 2; the selection checked below is that
    // pair.
    m.setCursor(2);
    EXPECT_FALSE(m.expect(","));
    // A failed expect leaves the cursor in place, so the same token can still be tried as
    // something else, as the last line does.
    EXPECT_EQ(m.cursor(), 2);
    EXPECT_EQ(d.statusText(), "Expected ,  Got 05");
    ASSERT_FALSE(d.selections.empty());
    EXPECT_EQ(d.selections.back(), std::make_pair(7, 2));
    EXPECT_TRUE(m.takeComment() == false && m.expect("05"));
}

// The cursor is never set here, so the test also relies on `makeTokens` leaving it at 0.
TEST(TokenHelpers, TakeCommentTakesAnyTokenBeginningWithSemicolonOrHash) {
    Assembler m;
    m.makeTokens("#x ;y", 5);
    EXPECT_TRUE(m.takeComment());
    EXPECT_TRUE(m.takeComment());
    EXPECT_EQ(m.cursor(), 2);
}

// ---- A line cut for the editor's colouring -------------------------------------------------

struct Piece {
    // Cut from the line itself, so it keeps the source's case ("mov"), unlike the upper-cased
    // token text.
    std::string text;
    PieceKind kind;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "{\"" << p.text << "\", " << static_cast<int>(p.kind) << "}";
}

std::vector<Piece> Pieces(const std::string& line) {
    std::vector<Piece> out;
    for (const SourcePiece& p : CutSourceLine(line))
        out.push_back({line.substr(static_cast<size_t>(p.start), static_cast<size_t>(p.length)), p.kind});
    return out;
}

// The kind depends on position as well as spelling: "DB" is a mnemonic at the start of a statement
// but a number after "MOV AL,", and "FF" is a label after "JMP".
TEST(CutSourceLine, KindsOfThePieces) {
    using K = PieceKind;
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<Piece>>> cases{
        {"start: mov al,[bl] ; go", {{"start:", K::Label}, {"mov", K::Mnemonic}, {"al", K::Register}, {",", K::Separator},
                                     {"[", K::Separator}, {"bl", K::Register}, {"]", K::Separator}, {"; go", K::Comment}}},
        {"\tJNZ AGAIN", {{"JNZ", K::Mnemonic}, {"AGAIN", K::Label}}},
        {"JMP FF", {{"JMP", K::Mnemonic}, {"FF", K::Label}}},        // a jump's operand is a label, hex or not
        {"MOV AL,DB", {{"MOV", K::Mnemonic}, {"AL", K::Register}, {",", K::Separator}, {"DB", K::Number}}},
        {"DB \"Hi;\" ;c", {{"DB", K::Mnemonic}, {"\"Hi;\"", K::String}, {";c", K::Comment}}},
        {"DB \"open", {{"DB", K::Mnemonic}, {"\"open", K::String}}},
        {"; whole line", {{"; whole line", K::Comment}}},
        {"ORG 50", {{"ORG", K::Mnemonic}, {"50", K::Number}}},
        {"end", {{"end", K::Mnemonic}}},
        {"ADD AL,100 FOO", {{"ADD", K::Mnemonic}, {"AL", K::Register}, {",", K::Separator}, {"100", K::Other}, {"FOO", K::Other}}},
        {"INC AL DEC BL", {{"INC", K::Mnemonic}, {"AL", K::Register}, {"DEC", K::Mnemonic}, {"BL", K::Register}}},
        {"   ", {}},
    };
    // clang-format on
    for (const auto& [line, expected] : cases) EXPECT_EQ(Pieces(line), expected) << line;
}

// The pieces of every line are the tokens the assembler makes of it, in the same places: the
// colouring can never cut a line where the tokenizer does not.
TEST(CutSourceLine, CutsWhereTheTokenizerCuts) {
    // Has no line break, because `CutSourceLine` is given a single line.
    const std::string alphabet = "AB;,[]\" :\tx1";
    // The fixed seed produces the same 3000 lines on every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        // Lengths run from 0 to 23, which includes the empty line.
        const size_t length = random() % 24;
        for (size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
        std::vector<Tok> pieces;
        for (const SourcePiece& p : CutSourceLine(line)) {
            // A closed string's piece includes both quotes, but its token's length leaves out the
            // closing one: "DEF" in quotes is a piece of 5 and a token of 4. The length test
            // excludes a lone quote, which is its own first and last character yet opens a string
            // that never closes.
            const bool closedString = line[static_cast<size_t>(p.start)] == '"' && p.length > 1 &&
                                      line[static_cast<size_t>(p.start + p.length - 1)] == '"';
            pieces.push_back({"", p.start, p.length - (closedString ? 1 : 0)});
        }
        std::vector<Tok> tokens = Scan(line);
        // Only places are compared, since token text is upper-cased and may be cut or rewritten.
        for (Tok& t : tokens) t.text.clear();
        ASSERT_EQ(pieces, tokens) << line;
    }
}

} // namespace
