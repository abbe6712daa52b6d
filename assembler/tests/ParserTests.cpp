// Statement forms and their encodings, every parser message with the token it marks, the three
// end states of a parse, the widening of the mnemonic's selection and the filling after END.

#include <gtest/gtest.h>

#include "assembler/tests/AsmFixture.h"

using namespace ferrule;
using ferrule::test::Assemble;
using ferrule::test::StatusColour;

namespace {

// Feeds short sources to the assembler and checks the cells, the source spans and the reports they
// lead to. Three table-driven suites share one pattern: a case gives a source and the expected
// result, and the test body assembles it and compares. The single tests cover what a table row can
// not show, above all how far a failed parse goes. A word that is no statement stops it and leaves
// the remaining cells empty, while a refused byte lets it run on to END, which still fills the
// free cells. Instruction starts come last.
struct EncodeCase {
    const char* name;
    std::string source; // "\r\nEND" is appended
    // First cell to compare; the ORG cases set it to where their code lands, the others start at
    // 00.
    int address;
    // Hex pairs joined by single blanks, the form Bytes returns, without the byte of the appended
    // END. For the conditional jumps, all back to L at 00, the displacement falls by 2 with each
    // jump: 00, FE, FC and so on to F6 for the one at 0A.
    std::string bytes;
};

// Shows the case name in GoogleTest's failure output instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const EncodeCase& c) { return os << c.name; }

class Encodings : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encodings, AssembleToTheseBytes) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source + "\r\nEND");
    // An assertion, since after a failed assembly the comparison below would just add noise to the
    // status text printed here.
    ASSERT_TRUE(a.ok) << a.statusText();
    // A byte takes two digits and a blank, except the last, which has no blank; adding 1 makes up
    // for that. "A4 02" has 5 characters, so (5 + 1) / 3 = 2 cells.
    const int n = static_cast<int>((c.bytes.size() + 1) / 3);
    EXPECT_EQ(a.Bytes(c.address, n), c.bytes);
}

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    ::testing::Values(
        EncodeCase{"incCl", "INC CL", 0, "A4 02"},
        EncodeCase{"oneRegisterGroup", "ROL AL\r\nROR BL\r\nSHL CL\r\nSHR DL\r\nDEC AL\r\nNOT BL\r\nPUSH CL\r\nPOP DL", 0,
                   "9A 00 9B 01 9C 02 9D 03 A5 00 AD 01 E0 02 E1 03"},
        EncodeCase{"arithmeticNumberForms", "ADD AL,1\r\nSUB DL,05\r\nMUL AL,2\r\nDIV AL,3\r\nMOD AL,4", 0,
                   "B0 00 01 B1 03 05 B2 00 02 B3 00 03 B6 00 04"},
        EncodeCase{"logicNumberForms", "AND AL,F\r\nOR BL,F0\r\nXOR CL,AA", 0, "BA 00 0F BB 01 F0 BC 02 AA"},
        EncodeCase{"registerForms", "ADD AL,BL\r\nSUB AL,BL\r\nMUL AL,BL\r\nDIV AL,BL\r\nMOD AL,BL\r\nAND AL,BL\r\nOR AL,BL\r\nXOR AL,BL",
                   0, "A0 00 01 A1 00 01 A2 00 01 A3 00 01 A6 00 01 AA 00 01 AB 00 01 AC 00 01"},
        EncodeCase{"movNumber", "MOV AL,15", 0, "D0 00 15"},
        EncodeCase{"lowerCaseMov", "mov al,ff", 0, "D0 00 FF"},
        EncodeCase{"movFromAddress", "MOV AL,[50]", 0, "D1 00 50"},
        EncodeCase{"movToAddress", "MOV [C0],BL", 0, "D2 C0 01"},
        EncodeCase{"movFromRegisterAddress", "MOV CL,[DL]", 0, "D3 02 03"},
        EncodeCase{"movToRegisterAddress", "MOV [BL],AL", 0, "D4 01 00"},
        EncodeCase{"compares", "CMP AL,BL\r\nCMP CL,5\r\nCMP DL,[40]", 0, "DA 00 01 DB 02 05 DC 03 40"},
        EncodeCase{"portsAndCalls", "IN 00\r\nOUT 01\r\nCALL 30\r\nINT 02", 0, "F0 00 F1 01 CA 30 CC 02"},
        EncodeCase{"noOperand", "RET\r\nIRET\r\nPUSHF\r\nPOPF\r\nNOP\r\nCLI\r\nSTI\r\nCLO\r\nHALT", 0,
                   "CB CD EA EB FF FD FC FE 00"},
        EncodeCase{"statementsShareALine", "START: MOV AL,1 NOP", 0, "D0 00 01 FF"},
        EncodeCase{"statementContinuesOnNextLine", "MOV AL,\r\n1", 0, "D0 00 01"},
        EncodeCase{"conditionalJumps", "L: JZ L\r\nJNZ L\r\nJS L\r\nJNS L\r\nJO L\r\nJNO L", 0,
                   "C1 00 C2 FE C3 FC C4 FA C5 F8 C6 F6"},
        EncodeCase{"orgMovesTheCode", "ORG 40\r\nNOP", 0x40, "FF"},
        EncodeCase{"orgBackwardsIntoFreeCells", "ORG 10\r\nNOP\r\nORG 05\r\nHALT", 0x05, "00"},
        EncodeCase{"dbNumber", "DB 41", 0, "41"},
        EncodeCase{"dbStringUpperCased", "DB \"abc\"", 0, "41 42 43"},
        EncodeCase{"dbEmptyStringGeneratesNothing", "DB \"\"\r\nNOP", 0, "FF"},
        EncodeCase{"dbStringHighBytes", "DB \"\xE9\"", 0, "E9"}));
// clang-format on

TEST(Parser, EndAloneFillsEveryCell) {
    // END places its own byte at 00 and then the filling starts: 01..BF get 00 with the text END,
    // C0..FF get a blank, 20.
    const auto a = Assemble("END");
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.Bytes(0, 1), "00");
    for (int i = 1; i < 256; ++i) {
        const CellImage& cell = a.Cell(i);
        // Filled cells count as assembled, so the state does not tell them from generated code.
        ASSERT_EQ(cell.state, CellState::Assembled) << i;
        EXPECT_EQ(a.Bytes(i, 1), i < 0xC0 ? "00" : "20") << i;
        EXPECT_EQ(a.Text(i), i < 0xC0 ? "END" : " ") << i;
        // An empty span separates the filling from real code: cell 00 has the text END as well,
        // but with the token's 3 characters.
        EXPECT_EQ(a.Span(i).length, 0);
    }
    EXPECT_EQ(a.Text(0), "END");
    EXPECT_EQ(a.Span(0).length, 3);
}

TEST(Parser, CellsReferToTheirSourceTokens) {
    const auto a = Assemble("START: MOV AL,1\r\nJMP START\r\nEND");
    ASSERT_TRUE(a.ok);
    // START is at 00 and the jump's opcode at 03, so the displacement is 00 - 03 = -3, stored as
    // FD.
    EXPECT_EQ(a.Bytes(0, 6), "D0 00 01 C0 FD 00");
    EXPECT_EQ(a.Text(0), "MOV");
    EXPECT_EQ(a.Text(1), "AL");
    EXPECT_EQ(a.Text(4), "START");
    // The cell keeps the displacement as a signed number; the hex text shows its low byte.
    EXPECT_EQ(a.Cell(4).value, -3);
    EXPECT_EQ(a.Text(5), "END");
    // The displacement cell comes from the jump's label operand, the seventh token.
    const Token* jump = a.assembler->tokenAt(6);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->text, "START");
    EXPECT_EQ(a.Span(4), jump->span);
    EXPECT_TRUE(jump->isJump);
    EXPECT_EQ(jump->value, -3);
    // After resolving, a jump operand's address holds the displacement, the same as its value, and
    // not the cell 04 it was stored in. A label's address, checked below, is a real address.
    EXPECT_EQ(jump->address, -3);
    const Token* label = a.assembler->tokenAt(0);
    EXPECT_TRUE(label->isLabel);
    EXPECT_EQ(label->address, 0);
    // Index 7 is the five header lines, then START, then MOV.
    EXPECT_EQ(a.assembler->listFile()[7], "\tJMP\tSTART\t; [03]  C0 FD\t");
}

// The selection of an instruction's first byte covers the whole statement.
struct WidenCase {
    const char* name;
    std::string source;
    // Cell whose span is checked. It is the first byte of the instruction, except in the string
    // case, where it is the second character.
    int address;
    // Zero-based offset in the source. Blanks and a label before the mnemonic are left out: "L:
    // JMP L" starts at 3.
    int start;
    // From the mnemonic to the end of the last operand, with inner blanks and a closing bracket
    // counted: "ADD  AL , 05" gives 12.
    int len;
};

std::ostream& operator<<(std::ostream& os, const WidenCase& c) { return os << c.name; }

class Widening : public ::testing::TestWithParam<WidenCase> {};

TEST_P(Widening, CoversTheStatement) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source + "\r\nEND");
    ASSERT_TRUE(a.ok) << a.statusText();
    const SourceSpan span = a.Span(c.address);
    EXPECT_EQ(span.start, c.start);
    EXPECT_EQ(span.length, c.len);
}

// The DB cases mark the limit of the rule: their cells keep the span of the operand alone. In DB
// "AB" the cell of B points at offset 3 with length 4, the whole string with both quotes.
INSTANTIATE_TEST_SUITE_P(Cases, Widening,
                         ::testing::Values(WidenCase{"bracketCounted", "MOV AL,[50]", 0, 0, 11},
                                           WidenCase{"registerAddress", "  MOV CL,[DL]", 0, 2, 11},
                                           WidenCase{"blanksInside", "ADD  AL , 05", 0, 0, 12},
                                           WidenCase{"bracketFirstOperand", "MOV [C0],BL", 0, 0, 11},
                                           WidenCase{"jump", "L: JMP L", 0, 3, 5},
                                           WidenCase{"noOperandNotWidened", "NOP", 0, 0, 3},
                                           WidenCase{"oneRegister", "INC   CL", 0, 0, 8},
                                           WidenCase{"dbStringCoversClosingQuote", "DB \"AB\"", 1, 3, 4},
                                           WidenCase{"dbNumberIsItsOwnToken", "DB 41", 0, 3, 2}));

struct ErrorCase {
    const char* name;
    std::string source;
    // The text as the status line keeps it, at most 255 characters. In longWordCut the fixed words
    // take 55, so 200 of the 300 X remain and the closing full stop is lost.
    std::string message;
    // Offset of the last token reported, which need not be the first at fault. In beyondRam the
    // bytes of MOV are refused first, but the byte of END is refused too and marked last, at 18.
    int start; // the marked token
    // Length in the source, not in the message: the cut word is still marked with all its 300
    // characters.
    int len;
};

std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << c.name; }

class Messages : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Messages, ReportAndMark) {
    const auto& c = GetParam();
    const auto a = Assemble(c.source);
    EXPECT_FALSE(a.ok);
    // The assembler's own flag must agree with the value that assemble returned.
    EXPECT_FALSE(a.assembler->ok());
    EXPECT_EQ(a.statusText(), c.message);
    EXPECT_EQ(a.listener->backs.back(), StatusColour::Red);
    const auto& list = a.assembler->listFile();
    // The search below looks at pairs of lines, so it needs two at least.
    ASSERT_GE(list.size(), 2u);
    // The error report is in the list file; only a refused byte's code line may follow it.
    bool listed = false;
    // A report is a line ";" followed by the message. The message is cut after "; " is put in
    // front, as list lines hold 255 characters with the prefix included.
    for (size_t i = 1; i < list.size(); ++i)
        listed |= list[i - 1] == ";" && list[i] == ("; " + c.message).substr(0, 255);
    EXPECT_TRUE(listed);
    ASSERT_FALSE(a.listener->selections.empty());
    // Earlier selections, such as the tokenizer's caret at the start, come before the error's, so
    // the last entry is compared.
    EXPECT_EQ(a.listener->selections.back(), std::make_pair(c.start, c.len));
}

// Appended by the cases that need a proper end. Those about a missing END or an unclosed quote may
// leave it off, and so may a source that fails at its first token.
const std::string E = "\r\nEND";

// One case a line:
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    ::testing::Values(
        ErrorCase{"unknownWord", "FOO" + E, "Expected a comment, label or machine instruction.  Got FOO.", 0, 3},
        ErrorCase{"numberAsStatement", "NOP 05" + E, "Expected a comment, label or machine instruction.  Got 05.", 4, 2},
        ErrorCase{"separatorAsStatement", ",", "Expected a comment, label or machine instruction.  Got ,.", 0, 1},
        ErrorCase{"noEnd", "HALT", "Expected  END  at the end of the source code.", 0, 4},
        ErrorCase{"noEndMarksLastToken", "NOP ; x", "Expected  END  at the end of the source code.", 4, 3},
        ErrorCase{"badLabel", "1ABC:" + E, "Labels should begin with a character and contain A..Z, a..z, 0..9 or _.", 0, 5},
        ErrorCase{"badLabelCharacter", "A-B:" + E, "Labels should begin with a character and contain A..Z, a..z, 0..9 or _.", 0, 4},
        ErrorCase{"duplicateLabel", "LOOP:\r\nloop:" + E, "Duplicate destination labels are not allowed.", 7, 5},
        ErrorCase{"jumpToNumber", "JMP 05" + E, "Labels should begin with a character and contain A..Z, a..z, 0..9 or _.", 4, 2},
        ErrorCase{"beyondRam", "ORG FF\r\nMOV AL,1" + E, "Can not generate code beyond the end of RAM.", 18, 3},
        ErrorCase{"overwrite", "NOP\r\nORG 00\r\nHALT" + E, "Can not overwrite code already generated.", 19, 3},
        ErrorCase{"oneRegister", "INC 5" + E, "Expected AL, BL, CL or DL.  Got 5", 4, 1},
        ErrorCase{"arithmeticFirst", "ADD 5,AL" + E, "Expected AL, BL, CL or DL.  Got 5", 4, 1},
        ErrorCase{"missingComma", "ADD AL BL" + E, "Expected ,  Got BL", 7, 2},
        ErrorCase{"arithmeticSecond", "ADD AL,[5]" + E, "Expected a hexadecimal number, AL, BL, CL or DL.  Got [", 7, 1},
        ErrorCase{"movRegisterToRegister", "MOV AL,BL" + E, "Command not available.  Use PUSH BL POP AL instead of MOV AL,BL", 7, 2},
        ErrorCase{"movTooLongNumber", "MOV AL,FFF" + E, "Expected a hexadecimal number or '['  Got FFF", 7, 3},
        ErrorCase{"movInsideBracketAfterRegister", "MOV AL,[X]" + E, "Expected a hexadecimal number, AL, BL, CL or DL.  Got X", 8, 1},
        ErrorCase{"movMissingCloseBracket", "MOV AL,[50" + E, "Expected ]  Got END", 12, 3},
        ErrorCase{"movFirstOperand", "MOV X,5" + E, "Expected AL, BL, CL, DL or '['  Got X", 4, 1},
        ErrorCase{"movInsideFirstBracket", "MOV [X],AL" + E, "Expected a hexadecimal number, AL, BL, CL or DL  Got X", 5, 1},
        ErrorCase{"movAddressToNumber", "MOV [50],5" + E, "Expected AL, BL, CL or DL.  Got 5", 9, 1},
        ErrorCase{"movAddressMissingComma", "MOV [50] AL" + E, "Expected ,  Got AL", 9, 2},
        ErrorCase{"movRegisterAddressToNumber", "MOV [BL],5" + E, "Expected AL, BL, CL or DL  Got 5", 9, 1},
        ErrorCase{"cmpFirst", "CMP 5,AL" + E, "Expected AL, BL, CL or DL.  Got 5", 4, 1},
        ErrorCase{"cmpRegisterAddress", "CMP AL,[BL]" + E, "Expected a hexadecimal number.  Got BL", 8, 2},
        ErrorCase{"cmpSecond", "CMP AL,X" + E, "Expected AL, BL, CL or DL.  Got X", 7, 1},
        ErrorCase{"outLabel", "OUT X" + E, "Expected a hexadecimal number.  Got X", 4, 1},
        ErrorCase{"callLabel", "CALL X" + E, "Expected a hexadecimal number.  Got X", 5, 1},
        ErrorCase{"orgTooBig", "ORG 100" + E, "Expected a hexadecimal number.  Got 100", 4, 3},
        ErrorCase{"dbWord", "DB X" + E, "Expected a hexadecimal number or \"text string\".  Got X", 3, 1},
        ErrorCase{"dbLoneQuote", "DB \"", "Missing closing quote.  \"", 3, 1},
        ErrorCase{"dbUnclosed", "DB \"AB" + E, "Missing closing quote.  \"AB", 3, 3},
        ErrorCase{"cutOffAtEndThenNoEnd", "MOV AL,", "Expected  END  at the end of the source code.", 6, 1},
        ErrorCase{"longWordCut", std::string(300, 'x'),
                  "Expected a comment, label or machine instruction.  Got " + std::string(200, 'X'), 0, 300}));
// clang-format on

TEST(Parser, RefusedBytesReportEachTimeAndStillListTheStatement) {
    // D0 fits into the last cell, FF. The two operand bytes are refused one by one, each with its
    // own report, and the address stays at 100.
    const auto a = Assemble("ORG FF\r\nMOV AL,1\r\nEND");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.Bytes(0xFF, 1), "D0");
    const auto& list = a.assembler->listFile();
    // The last 8 lines: two reports, the MOV line, one more report and the END line.
    const std::vector<std::string> tail(list.end() - 8, list.end());
    const std::vector<std::string> expected = {";",
                                               "; Can not generate code beyond the end of RAM.",
                                               ";",
                                               "; Can not generate code beyond the end of RAM.",
                                               "\tMOV\tAL,1\t; [FD]  D0 00 01", // codeAddress - 3
                                               ";",
                                               "; Can not generate code beyond the end of RAM.",
                                               "\tEND\t\t; [FF]  00\t"}; // END's byte is refused too
    EXPECT_EQ(tail, expected);
    // Refused bytes do not stop the parse: END is reached, and it fills the free cells although
    // the assembly has failed.
    EXPECT_TRUE(a.assembler->endSeen());
    EXPECT_NE(a.Cell(0x10).state, CellState::Empty);
}

TEST(Parser, RefusedByteBelowAddressZeroListsTheTwosComplement) {
    // HALT is refused at 00, which NOP holds, so the address stays 0 and the line shows 0 - 1 as
    // 32 bits. The line is searched for because END's report and line come after it.
    const auto a = Assemble("NOP\r\nORG 00\r\nHALT\r\nEND");
    bool found = false;
    for (const auto& line : a.assembler->listFile()) found |= line == "\tHALT\t\t; [FFFFFFFF]  00\t";
    EXPECT_TRUE(found);
}

TEST(Parser, StopsEarlyWithoutFillingCells) {
    // FOO ends the parse before END. The second NOP is never placed, and C0, which END would fill
    // with 20, stays empty.
    const auto a = Assemble("NOP\r\nFOO\r\nNOP\r\nEND");
    EXPECT_FALSE(a.ok);
    EXPECT_FALSE(a.assembler->endSeen());
    EXPECT_EQ(a.Bytes(0, 3), "FF -- --");
    EXPECT_EQ(a.Cell(0xC0).state, CellState::Empty);
}

TEST(Parser, AnOperandThatIsAStatementGoesOnToEndWithoutFooter) {
    // MOV rejects NOP as its operand and stores nothing, but NOP is a valid statement, so the
    // parse takes it up again from there. NOP therefore lands at 00 and END at 01.
    const auto a = Assemble("MOV AL,\r\nNOP\r\nEND");
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.assembler->endSeen());
    // The message stays the last status although the parse went on, since the later stages are not
    // announced after an error.
    EXPECT_EQ(a.statusText(), "Expected a hexadecimal number or '['  Got NOP");
    EXPECT_EQ(a.Bytes(0, 3), "FF 00 00");
    EXPECT_EQ(a.Bytes(0xC0, 1), "20");
    // Reaching END is not enough for success: the header keeps its plain first line, and END's
    // line is the last one with no footer after it.
    EXPECT_EQ(a.assembler->listFile().front(), "; LIST FILE");
    EXPECT_EQ(a.assembler->listFile().back(), "\tEND\t\t; [01]  00\t");
}

TEST(Parser, ErrorInsideAStatementEndsTheParseQuietly) {
    const auto a = Assemble("INC 5\r\nEND"); // "5" is no statement: no second message
    EXPECT_EQ(a.statusText(), "Expected AL, BL, CL or DL.  Got 5");
    int reports = 0;
    for (const auto& line : a.assembler->listFile()) reports += line.rfind("; Expected", 0) == 0;
    // A second complaint about "5" or about the missing END would also begin with "Expected" and
    // raise this count.
    EXPECT_EQ(reports, 1);
    // INC leaves no opcode behind when its operand is wrong.
    EXPECT_EQ(a.Cell(0).state, CellState::Empty);
}

TEST(Parser, StatementsAfterEndAreIgnored) {
    // The unknown words and the repeated label would both be errors before END; after it they are
    // not parsed.
    const auto a = Assemble("END\r\nFOO BAR\r\nL:\r\nL:");
    EXPECT_TRUE(a.ok);
    // 5 header lines, 1 for END and 2 for the footer.
    EXPECT_EQ(a.assembler->listFile().size(), 8u); // header, END, footer
}

TEST(Parser, LabelsCompareWithoutCaseAndAcceptUnderscores) {
    EXPECT_TRUE(Assemble("_x1:\r\nEND").ok);
    EXPECT_TRUE(Assemble(":\r\nEND").ok); // a lone colon is a label with an empty name
    EXPECT_FALSE(Assemble("Loop:\r\nLOOP:\r\nEND").ok);
}

TEST(Parser, SourceWithoutTokensLeavesTheSelectionAlone) {
    // With no token to point at, the listener gets a null token and records the message without a
    // selection.
    const auto a = Assemble("  \r\n\t");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.statusText(), "Expected  END  at the end of the source code.");
    // Only the tokenizer's caret at the start; the error report selects nothing.
    ASSERT_EQ(a.listener->selections.size(), 1u);
    EXPECT_EQ(a.listener->selections[0], std::make_pair(0, 0));
}

TEST(Parser, ThousandsOfLabelsAssemble) {
    // Labels generate no bytes, so all 4500 stand for address 00.
    std::string src;
    for (int i = 0; i < 4500; ++i) src += "L" + std::to_string(i) + ": ";
    src += "JMP L4499\r\nJMP L0\r\nEND";
    // Keeps the source, 30412 characters, within what is read at once; a longer one would be cut
    // and fail for another reason.
    ASSERT_LT(src.size(), kReadBlock);
    const auto a = Assemble(src);
    ASSERT_TRUE(a.ok) << a.statusText();
    // The first jump is at 00 and goes to 00; the second is at 02, so its displacement is 00 - 02
    // = -2, or FE.
    EXPECT_EQ(a.Bytes(0, 5), "C0 00 C0 FE 00");
}

// The first byte of each instruction, with its statement's source text: a label alone, a comment,
// ORG and DB place no instruction.
TEST(InstructionStarts, OneForEachInstructionInSourceOrder) {
    const std::string source = "; counts\r\nSTART:\r\n\tMOV CL,3\r\nAGAIN: DEC CL\r\n\tJNZ AGAIN\r\n\tORG 40\r\n"
                               "\tDB 41\r\n\tDB \"HI\"\r\n\tHALT\r\nEND";
    const auto a = Assemble(source);
    ASSERT_TRUE(a.ok) << a.statusText();
    std::vector<std::pair<int, std::string>> starts;
    // The span is turned back into source text, which shows that a label before the mnemonic is
    // not part of it: AGAIN: DEC CL gives "DEC CL".
    for (const InstructionStart& s : a.assembler->instructionStarts())
        starts.emplace_back(s.address,
                            source.substr(static_cast<size_t>(s.span.start), static_cast<size_t>(s.span.length)));
    // DB places 41 at 40 and the two letters at 41 and 42, so HALT is at 43 although no start is
    // recorded for the data. END counts as an instruction.
    const std::vector<std::pair<int, std::string>> expected{
        {0x00, "MOV CL,3"}, {0x03, "DEC CL"}, {0x05, "JNZ AGAIN"}, {0x43, "HALT"}, {0x44, "END"}};
    EXPECT_EQ(starts, expected);
}

} // namespace
