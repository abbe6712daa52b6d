// The lab file reader: every value of a full lab, and every kind of fault reported at its line and
// column.

#include "labs/LabFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LabFixture.h"
#include "machine/tests/TestNames.h"

using namespace ferrule;

namespace {

// Gives TOML text to ParseLab and temporary files to ReadLabFile, and compares the Lab or the
// fault that comes back. This first text sets nearly every kind of value, and ReadsEveryValue
// walks through the result; its second case sets only a name and so shows the defaults. Broken
// texts are rows of a table, each with the line, column and part of the reason expected. The
// remaining tests cover characters beyond ASCII, deep nesting, points and given values, line feeds
// in keys, size limits, and faults of the file itself, which have no line.
const char* const kFullLab = R"(title = "Count to ten"
steps = 20000

[[case]]
name = "counts to ten and halts"
keys = 'HI\n\x41'
timer = 3
heater = 4
steps = 5000
hidden = true
[case.expect]
status = "halted"
registers = { AL = 0x0A, BL = 0, SR = 0x12 }
flags = { Z = true, S = false }
ram = { "0xC0" = "HELLO", "50" = [1, 2, 3] }
vdu = "HELLO   "
out = { "01" = [0x84, 0x88], "0x0F" = [] }
lights = 0x84
sevseg = [0xFA, 0x0B]
snake = [20, 21]
stepper = 12
heater_on = false
max_steps = 200

[[case]]
name = "nothing expected"
)";

TEST(LabFile, ReadsEveryValue) {
    const LabRead read = ParseLab(kFullLab);
    // The lab is dereferenced next, so a failed read has to stop the test here, with its reason
    // shown.
    ASSERT_TRUE(read.lab) << read.error.reason;
    const Lab& lab = *read.lab;
    EXPECT_EQ(lab.title, "Count to ten");
    ASSERT_EQ(lab.cases.size(), 2u);
    const LabCase& c = lab.cases[0];
    EXPECT_EQ(c.name, "counts to ten and halts");
    // The raw literal and the single quotes of TOML both leave backslashes alone, so the escapes
    // reach the reader of the keys. It turns \n into 13, the Enter key, and \x41 into the byte 41.
    EXPECT_EQ(c.run.keys, (std::vector<uint8_t>{'H', 'I', 13, 0x41}));
    EXPECT_EQ(c.run.timerPeriod, 3u);
    EXPECT_EQ(c.run.deviceTicks, (std::vector<DeviceTickPeriod>{{DeviceId::Heater, 4}}));
    // The case's own steps win over the 20000 given at the top of the lab.
    EXPECT_EQ(c.run.stepLimit, 5000u);
    EXPECT_TRUE(c.hidden);
    const Expectation& e = c.expect;
    EXPECT_EQ(e.status, RunEnd::Halted);
    EXPECT_EQ(e.registers[AL], 0x0A);
    EXPECT_EQ(e.registers[BL], 0);
    EXPECT_EQ(e.registers[SR], 0x12);
    // A register expected to be 0 and a register not mentioned are different things: BL holds the
    // value 0, CL holds no value and is not compared.
    EXPECT_FALSE(e.registers[CL].has_value());
    EXPECT_EQ(e.flags[FlagZ], true);
    EXPECT_EQ(e.flags[FlagS], false);
    // An expected SR does not fill in flags. Only those named under flags get a value.
    EXPECT_FALSE(e.flags[FlagI].has_value());
    // By address, whatever the order in the file; text as the machine's characters.
    ASSERT_EQ(e.ram.size(), 2u);
    // Address keys are hexadecimal with or without the prefix, so "50" means 0x50 and not fifty.
    EXPECT_EQ(e.ram[0].at, 0x50);
    EXPECT_EQ(e.ram[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(e.ram[1].at, 0xC0);
    EXPECT_EQ(e.ram[1].bytes, (std::vector<uint8_t>{'H', 'E', 'L', 'L', 'O'}));
    EXPECT_EQ(e.vdu, "HELLO"); // trailing blanks do not count
    ASSERT_EQ(e.out.size(), 2u);
    EXPECT_EQ(e.out[0].at, 0x01);
    EXPECT_EQ(e.out[0].bytes, (std::vector<uint8_t>{0x84, 0x88}));
    EXPECT_EQ(e.out[1].at, 0x0F);
    EXPECT_TRUE(e.out[1].bytes.empty()); // no OUT 0F at all
    // The devices' keys in their check order: the snake before the stepper, unlike the device list.
    const std::vector<std::pair<DeviceId, LabValue>> devices{{DeviceId::TrafficLights, {{0x84, 0}, false}},
                                                             {DeviceId::SevenSegment, {{0xFA, 0x0B}, false}},
                                                             {DeviceId::Maze, {{20, 21}, false}},
                                                             {DeviceId::Stepper, {{12, 0}, false}},
                                                             {DeviceId::Heater, {{0, 0}, false}}};
    // The loop indexes both lists by the same number, so their sizes must agree first.
    ASSERT_EQ(e.devices.size(), devices.size());
    // A device with one number leaves the second at 0. The last entry comes from heater_on =
    // false: an expected "off" is still an entry, unlike a key that was left out.
    for (size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(e.devices[i].device, devices[i].first) << i;
        EXPECT_EQ(e.devices[i].value, devices[i].second) << i;
    }
    EXPECT_EQ(e.maxSteps, 200u);
    // The second case takes the lab's step limit and expects nothing.
    const LabCase& plain = lab.cases[1];
    // Without steps of its own a case takes the lab's.
    EXPECT_EQ(plain.run.stepLimit, 20000u);
    EXPECT_EQ(plain.run.timerPeriod, 0u);
    EXPECT_FALSE(plain.hidden);
    // These are optional values, so the test asks whether anything was set, not whether it is zero
    // or empty.
    EXPECT_FALSE(plain.expect.status || plain.expect.vdu || plain.expect.maxSteps);
    EXPECT_TRUE(plain.expect.ram.empty());
    EXPECT_TRUE(plain.expect.devices.empty());
}

// The text arrives as UTF-8 and leaves as one byte per character, as the machine stores it. The
// dotted key expect.vdu does the work of a [case.expect] header.
TEST(LabFile, StepLimitDefaultsToTenThousandAndTextIsLatin1) {
    const Lab lab = ValidLab("title = \"t\"\n[[case]]\nname = \"n\"\nkeys = '\u00e9'\nexpect.vdu = \"caf\u00e9\"\n");
    ASSERT_EQ(lab.cases.size(), 1u);
    EXPECT_EQ(lab.cases[0].run.stepLimit, 10000u);
    // The two bytes C3 A9 in the file become the single byte E9.
    EXPECT_EQ(lab.cases[0].run.keys, std::vector<uint8_t>{0xE9});
    EXPECT_EQ(lab.cases[0].expect.vdu, "caf\xE9");
}

// One broken text and the place where the reader must report it. The text is meant to hold a
// single fault, since only one is returned.
struct FaultCase {
    const char* toml;
    // Both count from 1. An unknown key is reported where the key starts, a bad value where the
    // value starts: "  speed = 3" gives column 3, "timer = -1" gives column 9.
    int line, column;
    const char* reason;    // the reason holds this text
    const char* what = ""; // tells apart two cases of the same place and reason in the test's name
};

// googletest shows this text as the value of a row, so rows of the same place and reason would
// look alike without the extra word.
void PrintTo(const FaultCase& f, std::ostream* os) {
    *os << f.line << "_" << f.column << "_" << ferrule::testing::PlainName(f.reason);
    // Tests the first character, so the field must never be null; its default is an empty text.
    if (*f.what) *os << "_" << f.what;
}

// Some rows rest on small sums. Three bytes at FE would need FE, FF and 100, so they run past the
// end of RAM. Two bytes at 50 cover 50 and 51, so a second entry at 51 overlaps. The keys "1" and
// "01" name the same port, so the second is a repeat.
class LabFileFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LabFileFaults, ReportedWithLineAndColumn) {
    const FaultCase& f = GetParam();
    const LabRead read = ParseLab(f.toml);
    // On a lab that was wrongly accepted there is no error to compare, so the test stops and
    // prints the text.
    ASSERT_FALSE(read.lab) << f.toml;
    EXPECT_EQ(read.error.line, f.line) << read.error.reason;
    EXPECT_EQ(read.error.column, f.column) << read.error.reason;
    // Searches for a part of the reason, so a row need not repeat a long list such as the allowed
    // states. The place is compared exactly.
    EXPECT_NE(read.error.reason.find(f.reason), std::string::npos) << read.error.reason;
}

#define CASE "title = \"t\"\n[[case]]\nname = \"n\"\n"
#define EXPECT CASE "[case.expect]\n"
// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, LabFileFaults, ::testing::Values(
    FaultCase{"title = \"t\"\ncolour = 1\n[[case]]\nname = \"n\"\n", 2, 1, "unknown key \"colour\""},
    FaultCase{CASE "  speed = 3\n", 4, 3, "unknown key \"speed\" in a case"},
    FaultCase{EXPECT "AL = 1\n", 5, 1, "unknown key \"AL\" in [case.expect]"},
    FaultCase{"title = 5\n[[case]]\nname = \"n\"\n", 1, 9, "title must be a string"},
    FaultCase{"title = \"t\"\nsteps = 0\n[[case]]\nname = \"n\"\n", 2, 9, "steps must be 1..10000000, not 0"},
    FaultCase{CASE "steps = 10000001\n", 4, 9, "steps must be 1..10000000"},
    FaultCase{CASE "timer = -1\n", 4, 9, "timer must be 0..10000000"},
    FaultCase{CASE "heater = 1.5\n", 4, 10, "heater must be a whole number"},
    FaultCase{CASE "hidden = 1\n", 4, 10, "hidden must be true or false"},
    FaultCase{CASE "keys = 'A\\q'\n", 4, 8, "keys hold a bad escape"},
    FaultCase{EXPECT "registers = { AL = 256 }\n", 5, 20, "AL must be 0..255, not 256"},
    FaultCase{EXPECT "registers = { al = 1 }\n", 5, 15, "unknown register \"al\""},
    FaultCase{EXPECT "registers = 5\n", 5, 13, "registers must be a table"},
    FaultCase{EXPECT "flags = { C = true }\n", 5, 11, "unknown flag \"C\""},
    FaultCase{EXPECT "flags = { Z = 1 }\n", 5, 15, "flag Z must be true or false"},
    FaultCase{EXPECT "status = \"done\"\n", 5, 10, "status must be halted, error"},
    FaultCase{EXPECT "ram = { \"FE\" = [1, 2, 3] }\n", 5, 16, "ram FE runs past FF"},
    FaultCase{EXPECT "ram = { \"G0\" = [1] }\n", 5, 9, "ram key \"G0\" must be hex 00..FF"},
    FaultCase{EXPECT "ram = { \"0x100\" = [1] }\n", 5, 9, "ram key \"0x100\""},
    FaultCase{EXPECT "ram = { \"50\" = [1, 300] }\n", 5, 20, "ram 50 byte must be 0..255, not 300"},
    FaultCase{EXPECT "ram = { \"50\" = [1, 2], \"0x51\" = [3] }\n", 5, 33, "ram 51 overlaps ram 50"},
    FaultCase{EXPECT "ram = { \"50\" = [] }\n", 5, 16, "ram 50 holds no byte"},
    FaultCase{EXPECT "out = { \"10\" = [1] }\n", 5, 9, "out key \"10\" must be hex 00..0F"},
    FaultCase{EXPECT "out = { \"1\" = [1], \"01\" = [2] }\n", 5, 27, "out 01 repeats out 01"},
    FaultCase{EXPECT "out = { \"01\" = \"A\" }\n", 5, 16, "out 01 must be an array"},
    FaultCase{EXPECT "vdu = \"12345678901234567890123456789012345678901234567890123456789012345\"\n", 5, 7,
              "vdu is longer than the screen's 64 characters"},
    FaultCase{EXPECT "vdu = \"\u20ac\"\n", 5, 7, "vdu holds a character beyond U+00FF"},
    FaultCase{EXPECT "sevseg = [1, 2, 3]\n", 5, 10, "sevseg must hold 2 numbers"},
    FaultCase{EXPECT "snake = [1, 256]\n", 5, 13, "snake must be 0..255, not 256"},
    FaultCase{EXPECT "stepper = 5\n", 5, 11, "stepper must be 1, 3, 2, 6, 4, 12, 8 or 9, not 5"},
    FaultCase{EXPECT "lights = \"84\"\n", 5, 10, "lights must be a whole number"},
    FaultCase{EXPECT "heater_on = \"no\"\n", 5, 13, "heater_on must be true or false"},
    FaultCase{EXPECT "max_steps = 0\n", 5, 13, "max_steps must be 1..10000000"},
    FaultCase{CASE "[[case]]\nname = \"n\"\n", 5, 8, "duplicate case name \"n\""},
    FaultCase{CASE "[[case]]\nhidden = true\n", 4, 1, "a case has no name"},
    FaultCase{CASE "[[case]]\nname = \"\"\n", 5, 8, "a case name must not be empty"},
    FaultCase{"title = \"t\"\n", 1, 1, "the lab has no case"},
    FaultCase{"", 1, 1, "the lab has no case", "empty_file"},
    FaultCase{"title = \"t\"\ncase = []\n", 2, 8, "the lab has no case"},
    FaultCase{"title = \"t\"\ncase = [1]\n", 2, 9, "case must be a table"},
    FaultCase{CASE "points = 101\n", 4, 10, "points must be 0..100, not 101"},
    FaultCase{CASE "points = -1\n", 4, 10, "points must be 0..100, not -1"},
    FaultCase{CASE "hint = 3\n", 4, 8, "hint must be a string"},
    FaultCase{CASE "[case.given]\nvdu = \"x\"\n", 5, 1, "unknown key \"vdu\" in [case.given]"},
    FaultCase{CASE "[case.given]\nregisters = { XL = 1 }\n", 5, 15, "unknown register \"XL\""},
    FaultCase{CASE "[case.given]\nram = { \"50\" = [1, 2], \"51\" = [3] }\n", 5, 31, "ram 51 overlaps ram 50"},
    FaultCase{CASE "given = 1\n", 4, 9, "given must be a table"},
    FaultCase{EXPECT "error = \"Stack overflow.\"\n", 5, 9, "error needs status = \"error\""},
    FaultCase{EXPECT "status = \"halted\"\nerror = \"Stack overflow.\"\n", 6, 9, "error needs status = \"error\""},
    FaultCase{EXPECT "status = \"error\"\nerror = 1\n", 6, 9, "error must be a string"},
    FaultCase{"title = \"t\"\ntitle = \"u\"\n", 2, 9, "cannot redefine existing string 'title'"},
    FaultCase{"title = \"t\n", 1, 11, ""}));
// clang-format on
#undef EXPECT
#undef CASE

// Non-ASCII characters where the TOML reader tests for blanks: a fault of the file, or text of a
// string, never anything worse (the sanitizer pass runs these).
TEST(LabFile, NonAsciiCharactersWhereBlanksMayStand) {
    // The character stands after a finished value, where TOML allows only blanks, a comment or the
    // end of the line.
    const LabRead stray = ParseLab("title = \"t\" \u00e9\n[[case]]\nname = \"n\"\n");
    ASSERT_FALSE(stray.lab);
    EXPECT_EQ(stray.error.line, 1);
    EXPECT_FALSE(ParseLab("\u00e9 = 1\n").lab);
    // In UTF-8 this character starts with EF BB, the first two bytes of a byte order mark, but its
    // third byte differs.
    EXPECT_FALSE(ParseLab("\ufee7 ten halt\"\n").lab);
    // The backslash at the end of the line removes the line break and the blanks after it. TOML
    // counts only space and tab as blanks there, so the wide space and the no-break space stay in
    // the title. A title also keeps characters beyond U+00FF, which vdu refuses.
    const Lab lab = ValidLab("title = \"\"\"Z\u00e4hler \\\n\u00e4\u3000\u00a0\"\"\"\n[[case]]\nname = \"n\"\n");
    EXPECT_EQ(lab.title, "Z\u00e4hler \u00e4\u3000\u00a0");
}

// Covers both ways to nest, arrays and inline tables, 300 levels each. Neither text closes its
// brackets, yet the depth has to be what is reported.
TEST(LabFile, NestingTooDeepIsSaidInTheFilesTerms) {
    std::string tables = "a = ";
    for (int i = 0; i < 300; ++i) tables += "{ b = ";
    for (const std::string& deep : {"title = " + std::string(300, '['), tables}) {
        const LabRead read = ParseLab(deep + "\n");
        ASSERT_FALSE(read.lab);
        // Compared as a whole, so the wording is the same for arrays and tables.
        EXPECT_EQ(read.error.reason, "arrays or tables are nested too deeply");
        EXPECT_EQ(read.error.line, 1);
    }
}

// The text has no title, so the second argument of ValidLab takes its place. The case "worth
// nothing" sets points = 0, which must not be mistaken for points left out.
TEST(LabFile, PointsHintsAndGivenValues) {
    const Lab lab = ValidLab(R"(
[[case]]
name = "doubles 5"
points = 2
hint = "Add AL to itself."
[case.given]
registers = { AL = 5, IP = 0x10 }
flags = { Z = true }
ram = { "80" = [1, 2], "C0" = "AB" }
[case.expect]
status = "error"
error = "Stack overflow."

[[case]]
name = "worth nothing"
points = 0
)",
                             "doubling");
    EXPECT_EQ(lab.title, "doubling"); // no title: the stand-in
    EXPECT_TRUE(lab.scored);
    // 2 + 0 = 2. Had the explicit 0 been replaced by the default of 1, the sum would be 3.
    EXPECT_EQ(lab.maxPoints(), 2);
    ASSERT_EQ(lab.cases.size(), 2u);
    const LabCase& c = lab.cases[0];
    EXPECT_EQ(c.points, 2);
    EXPECT_EQ(c.hint, "Add AL to itself.");
    EXPECT_EQ(c.given.registers[AL], 5);
    EXPECT_EQ(c.given.registers[IP], 0x10);
    EXPECT_FALSE(c.given.registers[BL]);
    EXPECT_EQ(c.given.flags[FlagZ], true);
    ASSERT_EQ(c.given.ram.size(), 2u);
    // The entry C0 comes second, after 80, and its text is stored as bytes.
    EXPECT_EQ(c.given.ram[1].bytes, (std::vector<uint8_t>{'A', 'B'}));
    EXPECT_EQ(c.expect.status, RunEnd::Error);
    // An error text is accepted only together with status = "error", so the case sets both.
    EXPECT_EQ(c.expect.error, "Stack overflow.");
    EXPECT_TRUE(c.expect.ram.empty()); // given values are no expectations
    // A lab without points: one a case, and no scores.
    const Lab plain = ValidLab("title = \"t\"\n[[case]]\nname = \"a\"\n[[case]]\nname = \"b\"\n");
    EXPECT_FALSE(plain.scored);
    // Two cases at one point each give 2, although the lab is not scored.
    EXPECT_EQ(plain.maxPoints(), 2);
    EXPECT_EQ(plain.cases[0].points, 1);
}

// A line feed typed into a keys string is Enter in every TOML string form, as the escape \n is; the
// escape \x0A still types 0A.
TEST(LabFile, LineFeedInKeysIsEnter) {
    // In "basic" TOML itself turns \n into a line feed. In "literal" the break right after the
    // opening quotes is dropped by TOML and the one after HI stays. In "escapes" and "code" the
    // backslash reaches the reader of the keys, which gives 13 for \n and the plain byte for \x0A.
    const Lab lab = ValidLab(R"(title = "t"
[[case]]
name = "basic"
keys = "HI\n"
[[case]]
name = "literal"
keys = '''
HI
'''
[[case]]
name = "multi"
keys = """HI
"""
[[case]]
name = "escapes"
keys = 'HI\n'
[[case]]
name = "code"
keys = 'HI\x0A'
)");
    ASSERT_EQ(lab.cases.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lab.cases[i].run.keys, (std::vector<uint8_t>{'H', 'I', 13})) << i;
    EXPECT_EQ(lab.cases[4].run.keys, (std::vector<uint8_t>{'H', 'I', 0x0A}));
}

TEST(LabFile, TooLargeOrTooManyCasesIsRefusedWithTheFigure) {
    std::string many;
    for (int i = 0; i <= 1000; ++i) many += "[[case]]\nname = \"c" + std::to_string(i) + "\"\n";
    const LabRead read = ParseLab(many);
    ASSERT_FALSE(read.lab);
    EXPECT_EQ(read.error.reason, "the lab has 1001 cases, at most 1000");
    EXPECT_EQ(read.error.line, 2001);                                  // the first case too many
    // Cutting at the last header leaves c0 to c999, so the limit itself is tested from both sides.
    EXPECT_TRUE(ParseLab(many.substr(0, many.rfind("[[case]]"))).lab); // 1000 are allowed

    const std::filesystem::path big = std::filesystem::temp_directory_path() / "ferrule-big-lab.toml";
    {
        // The stream closes at the end of the inner block, which puts every byte on disk before
        // the file is read. Binary mode keeps line feeds as single bytes; otherwise the size in
        // the message could differ between platforms.
        std::ofstream out(big, std::ios::binary);
        // The three lines take 12 + 9 + 11 = 32 bytes and the comment 1048576, together 1048608.
        // The content is valid TOML, so the size is the only fault.
        out << "title = \"t\"\n[[case]]\nname = \"n\"\n" << std::string(1024 * 1024, '#');
    }
    const LabRead large = ReadLabFile(big.string());
    // Removed before the assertions, since a failing ASSERT would leave the test and the file
    // behind.
    std::filesystem::remove(big);
    ASSERT_FALSE(large.lab);
    EXPECT_EQ(LabErrorText(big.string(), large.error), big.string() + " is too large: 1048608 bytes, at most 1048576");
}

TEST(LabFile, TitleDefaultsToTheFileName) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ferrule-count.toml";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before it is read.
    std::ofstream(file, std::ios::binary) << "[[case]]\nname = \"n\"\n";
    const LabRead read = ReadLabFile(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(read.lab);
    // Neither the folder nor the ending .toml is part of the title.
    EXPECT_EQ(read.lab->title, "ferrule-count");
}

TEST(LabFile, FileThatCannotBeReadHasNoLine) {
    const std::string missing = (std::filesystem::temp_directory_path() / "no-such-lab.toml").string();
    const LabRead read = ReadLabFile(missing);
    ASSERT_FALSE(read.lab);
    EXPECT_EQ(read.error.line, 0);
    EXPECT_EQ(LabErrorText(missing, read.error), "cannot read " + missing);
    // On some platforms a folder can be opened and only reading it fails, so a successful open is
    // not enough to go by.
    EXPECT_FALSE(ReadLabFile(std::filesystem::temp_directory_path().string()).lab); // a folder
    // The error holds no path; the caller supplies it for the path:line:column form.
    EXPECT_EQ(LabErrorText("lab.toml", {3, 7, "unknown key \"x\""}), "lab.toml:3:7: unknown key \"x\"");
}

} // namespace
