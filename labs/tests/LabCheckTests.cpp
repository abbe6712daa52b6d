// Lab cases run against programs: each kind of difference with its text, the order in which they
// are checked, the keys and ticks of a case, and sources that do not assemble or are cut.

#include "labs/LabCheck.h"

#include <gtest/gtest.h>

#include "LabFixture.h"

using namespace ferrule;

namespace {

// Runs short machine programs against lab cases and compares the verdict and the message that come
// back. A row of the table carries a program, TOML lines for the case and the message wanted;
// OneCase wraps the TOML into a lab with a single case, Program turns the source lines into a
// SourceFile, and the parameterised test hands both to CheckCase. The tests after the table write
// labs with several cases and go through CheckProgram, which returns one result per case. They
// deal with what cases share: a source that fails for them together, and a Runner used more than
// once.
struct DifferenceCase {
    // Becomes part of the test's name, with an underscore for each character that is not a letter
    // or digit. Names that differ only in such characters would clash, and googletest wants them
    // unique within a suite.
    const char* name;
    std::vector<const char*> program;
    // Given values are written here as dotted keys, as in given.registers = { IP = 4 }, which need
    // no table header of their own.
    const char* setup;  // keys of the case itself
    // May hold several lines, parted by a line feed. Their order does not decide which difference
    // is reported.
    const char* expect; // lines of [case.expect]
    // The complete text of the first difference, not a part of it. An empty text means that the
    // case has to pass.
    const char* message;
};

// A TOML key belongs to the last header above it, so setup has to stand before [case.expect];
// below that header its keys would be taken as expectations.
Lab OneCase(const std::string& setup, const std::string& expect) {
    return ValidLab("title = \"t\"\n[[case]]\nname = \"c\"\n" + setup + "\n[case.expect]\n" + expect + "\n");
}

// The length equals the number of bytes held, which marks the source as read whole. A greater
// length means that it was cut, as ASourceCutAtTheBlockFailsEveryCase shows.
SourceFile Program(const std::vector<const char*>& lines) {
    SourceFile s;
    for (const char* line : lines) s.bytes += std::string(line) + "\r\n";
    s.length = s.bytes.size();
    return s;
}

// googletest finds this by argument lookup, so it must stay in the namespace of DifferenceCase.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const DifferenceCase& c, std::ostream* os) { *os << c.name; }

// Two limits meet in the rows. kCount needs 38 steps, so steps = 37 ends the run just before HALT,
// while max_steps = 37 lets it finish and then finds it too long. In the row "given ip", MOV AL,1
// takes the addresses 00 to 02 and HALT takes 03, so IP = 4 starts at MOV AL,2.
class Differences : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(Differences, FirstOneReportedAsWritten) {
    const DifferenceCase& d = GetParam();
    const Lab lab = OneCase(d.setup, d.expect);
    // ValidLab returns an empty Lab when the TOML is faulty, and cases[0] below would then reach
    // past the end. The assertion ends the row here instead.
    ASSERT_EQ(lab.cases.size(), 1u);
    // A max_steps expectation is also a demand that the program stops. An endless loop cut off by
    // steps = 50 fails max_steps = 60 although 50 is less than 60, and so does a wait for a key
    // after 13 steps; a run ended by the escape key counts as stopped.
    const CaseResult r = CheckCase(lab.cases[0], Program(d.program));
    // The verdict wanted is derived from the message, so a row cannot ask for a failure without a
    // text.
    EXPECT_EQ(r.passed, *d.message == '\0');
    // Only one difference is reported, the first in a fixed order. With lights, BL and status all
    // wrong the message speaks of the status; with lights, max_steps and BL wrong it speaks of BL.
    EXPECT_EQ(r.message, d.message);
}

// 38 steps: MOV, twelve rounds of INC, CMP and JNZ, HALT at 0A.
const std::vector<const char*> kCount = {"\tMOV AL,0", "UP:\tINC AL", "\tCMP AL,0C", "\tJNZ UP", "\tHALT", "\tEND"};
// Writes the same byte twice, so the port has two entries although the lights do not change. An
// expected [84, 30] therefore differs at #2, and an expected empty list reports 2 bytes.
const std::vector<const char*> kLights = {"\tMOV AL,84", "\tOUT 01", "\tMOV AL,84", "\tOUT 01", "\tHALT", "\tEND"};
const std::vector<const char*> kScreen = {"\tMOV AL,48",   "\tMOV [C0],AL", "\tMOV AL,49",
                                          "\tMOV [C2],AL", "\tHALT",        "\tEND"};
// Copies keys to the screen until 0D arrives, which is compared before the store and so never
// shown. MOV is one step and each copied key takes six, from IN to JMP: after "Hi" that makes 1 +
// 2 * 6 = 13 steps before the program waits at IN.
const std::vector<const char*> kEcho = {"\tMOV BL,C0", "N:\tIN 00", "\tCMP AL,0D", "\tJZ D", "\tMOV [BL],AL",
                                        "\tINC BL",    "\tJMP N",   "D:\tHALT",    "\tEND"};
// The display shows 0A FB although FB is written first, so its order is not the order of the
// writes. The snake starts at 20 20 and the low digit of 4F moves it by 15, to 20 35.
const std::vector<const char*> kDevices = {"\tMOV AL,FB", "\tOUT 02", "\tMOV AL,0A", "\tOUT 02",
                                           "\tMOV AL,03", "\tOUT 05", "\tMOV AL,80", "\tOUT 03",
                                           "\tMOV AL,4F", "\tOUT 04", "\tHALT",      "\tEND"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, Differences, ::testing::Values(
    DifferenceCase{"status", {"L:\tJMP L", "\tEND"}, "", "status = \"halted\"", "status is step-limit, expected halted"},
    DifferenceCase{"register", {"\tMOV AL,5", "\tHALT", "\tEND"}, "", "registers = { AL = 0x0A }", "AL is 05, expected 0A"},
    DifferenceCase{"ip", kCount, "", "registers = { AL = 0x0C, IP = 9 }", "IP is 0A, expected 09"},
    DifferenceCase{"flag", {"\tMOV AL,5", "\tADD AL,1", "\tHALT", "\tEND"}, "", "flags = { S = false, Z = true }",
                   "flag Z is clear, expected set"},
    DifferenceCase{"ram", kScreen, "", "ram = { \"C0\" = \"HI\" }", "RAM[C1] is 20, expected 49"},
    DifferenceCase{"vdu", kScreen, "", "vdu = \"HI\"", "VDU reads \"H I\", expected \"HI\""},
    DifferenceCase{"vdu matches", kScreen, "", "vdu = \"H I      \"", ""},
    DifferenceCase{"out byte", kLights, "", "out = { \"01\" = [0x84, 0x30] }", "OUT 01 #2 is 84, expected 30"},
    DifferenceCase{"out count", {"\tMOV AL,84", "\tOUT 01", "\tHALT", "\tEND"}, "", "out = { \"1\" = [0x84, 0x30] }",
                   "OUT 01 wrote 1 byte, expected 2"},
    DifferenceCase{"out none", kLights, "", "out = { \"01\" = [0x84, 0x84], \"0x06\" = [1] }",
                   "OUT 06 wrote 0 bytes, expected 1"},
    DifferenceCase{"out extra", kLights, "", "out = { \"01\" = [] }", "OUT 01 wrote 2 bytes, expected 0"},
    DifferenceCase{"lights", kLights, "", "lights = 0x30", "lights are 84, expected 30"},
    DifferenceCase{"sevseg", kDevices, "", "sevseg = [0xFA, 0x0B]", "sevseg shows 0A FB, expected FA 0B"},
    DifferenceCase{"stepper", kDevices, "", "stepper = 1", "stepper is 3, expected 1"},
    DifferenceCase{"heater", kDevices, "", "heater_on = false", "heater is on, expected off"},
    DifferenceCase{"snake", kDevices, "", "snake = [20, 20]", "snake is at 20 35, expected 20 20"},
    DifferenceCase{"devices match", kDevices, "", "sevseg = [0x0A, 0xFB]\nstepper = 3\nheater_on = true\nsnake = [20, 35]", ""},
    DifferenceCase{"max steps", kCount, "", "max_steps = 10", "took 38 steps, at most 10"},
    DifferenceCase{"first in order", kLights, "", "lights = 0\nregisters = { BL = 1 }\nstatus = \"no-key\"",
                   "status is halted, expected no-key"},
    DifferenceCase{"registers before devices", kLights, "", "lights = 0\nmax_steps = 1\nregisters = { BL = 1 }",
                   "BL is 00, expected 01"},
    DifferenceCase{"keys", kEcho, "keys = 'Hi\\n'", "status = \"halted\"\nvdu = \"Hi\"\nregisters = { AL = 0x0D }", ""},
    DifferenceCase{"keys run out", kEcho, "keys = 'Hi'", "status = \"no-key\"\nvdu = \"Hi\"", ""},
    DifferenceCase{"escape stops", kEcho, "keys = 'H\\e'", "status = \"stopped\"\nvdu = \"H\"", ""},
    DifferenceCase{"control characters", kEcho, "keys = '\\x01\\x7f\\n'", "vdu = \"x\"",
                   "VDU reads \"\\x01\\x7F\", expected \"x\""},
    DifferenceCase{"latin-1", kEcho, "keys = '\\xE9\\n'", "vdu = \"e\"", "VDU reads \"\u00e9\", expected \"e\""},
    DifferenceCase{"step limit", kCount, "steps = 37", "status = \"step-limit\"", ""},
    DifferenceCase{"error", {"\tPOP AL", "\tEND"}, "", "status = \"halted\"",
                   "status is error (Stack underflow.), expected halted"},
    DifferenceCase{"error as expected", {"\tPOP AL", "\tEND"}, "", "status = \"error\"\nerror = \"Stack underflow.\"", ""},
    DifferenceCase{"another error", {"\tOUT 10", "\tEND"}, "", "status = \"error\"\nerror = \"Stack underflow.\"",
                   "status is error (I/O Ports 0..F are available.), expected error (Stack underflow.)"},
    DifferenceCase{"no error", {"\tHALT", "\tEND"}, "", "status = \"error\"\nerror = \"Stack underflow.\"",
                   "status is halted, expected error (Stack underflow.)"},
    DifferenceCase{"no key after keys", kEcho, "keys = 'Hi'", "status = \"halted\"", "status is no-key after 2 keys, expected halted"},
    DifferenceCase{"no key at once", kEcho, "", "status = \"halted\"", "status is no-key after 0 keys, expected halted"},
    DifferenceCase{"never stops", {"X:\tJMP X", "\tEND"}, "steps = 50", "max_steps = 60", "did not stop: ran 50 steps, at most 60"},
    DifferenceCase{"never stops at the limit", {"X:\tJMP X", "\tEND"}, "steps = 200", "max_steps = 200",
                   "did not stop: ran 200 steps, at most 200"},
    DifferenceCase{"waits for a key", kEcho, "keys = 'Hi'", "max_steps = 60", "did not stop: waits for a key after 13 steps, at most 60"},
    DifferenceCase{"stops too late", kCount, "", "max_steps = 37", "took 38 steps, at most 37"},
    DifferenceCase{"stopped by escape is a stop", kEcho, "keys = '\\e'", "max_steps = 60", ""},
    DifferenceCase{"raw line feed is enter", kEcho, "keys = \"Hi\\n\"", "status = \"halted\"\nvdu = \"Hi\"", ""},
    DifferenceCase{"given registers and ram", {"\tMOV CL,[80]", "\tADD AL,CL", "\tHALT", "\tEND"},
                   "given.registers = { AL = 3 }\ngiven.ram = { \"80\" = [4] }", "registers = { AL = 7 }", ""},
    DifferenceCase{"given flags", {"\tJZ Y", "\tHALT", "Y:\tMOV AL,1", "\tHALT", "\tEND"},
                   "given.flags = { Z = true }", "registers = { AL = 1 }\nflags = { Z = true }", ""},
    DifferenceCase{"given ip", {"\tMOV AL,1", "\tHALT", "\tMOV AL,2", "\tHALT", "\tEND"},
                   "given.registers = { IP = 4 }", "registers = { AL = 2 }", ""},
    DifferenceCase{"lights never written", {"\tHALT", "\tEND"}, "", "lights = 0x84", "lights were never written, expected 84"},
    DifferenceCase{"lights never written as off", {"\tHALT", "\tEND"}, "", "lights = 0", ""},
    DifferenceCase{"sevseg never written", {"\tHALT", "\tEND"}, "", "sevseg = [0xFA, 0x0B]", "sevseg was never written, expected FA 0B"},
    DifferenceCase{"stepper never written", {"\tHALT", "\tEND"}, "", "stepper = 3", "stepper was never written, expected 3"},
    DifferenceCase{"heater never written", {"\tHALT", "\tEND"}, "", "heater_on = true", "heater was never written, expected on"},
    DifferenceCase{"snake never written", {"\tHALT", "\tEND"}, "", "snake = [1, 1]", "snake was never written, expected 1 1"},
    DifferenceCase{"divide", {"\tDIV AL,0", "\tEND"}, "", "status = \"divide-by-zero\"", ""},
    DifferenceCase{"heater ticks", {"\tMOV AL,80", "\tOUT 03", "W:\tIN 03", "\tCMP AL,1", "\tJNZ W", "\tHALT", "\tEND"},
                   "heater = 1\nsteps = 500", "status = \"halted\"\nheater_on = true", ""},
    DifferenceCase{"no heater ticks", {"\tMOV AL,80", "\tOUT 03", "W:\tIN 03", "\tCMP AL,1", "\tJNZ W", "\tHALT", "\tEND"},
                   "steps = 500", "status = \"halted\"", "status is step-limit, expected halted"},
    DifferenceCase{"timer", {"\tJMP S", "\tDB 50", "S:\tSTI", "L:\tJMP L", "\tORG 50", "\tINC DL", "\tIRET", "\tEND"},
                   "timer = 10\nsteps = 100", "registers = { DL = 9 }", ""}),
    [](const ::testing::TestParamInfo<DifferenceCase>& row) {
        // A test's name may hold only letters, digits and underscores, so "latin-1" becomes
        // latin_1.
        std::string name = row.param.name;
        // The cast matters because isalnum is undefined for a negative value, which a plain char
        // can hold.
        for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });
// clang-format on

const char* const kTwoCases = "title = \"t\"\n[[case]]\nname = \"a\"\n[[case]]\nname = \"b\"\nhidden = true\n";

// The fault is in the source and not in a case, yet there is still one result for each case, so
// reports keep a row for each. The flag error sets these results apart from a case that ran and
// differed.
TEST(CheckProgram, ASourceThatDoesNotAssembleFailsEveryCaseWithTheAssemblersMessage) {
    const Lab lab = ValidLab(kTwoCases);
    // FOO is the second line, and the message counts lines from 1.
    const std::vector<CaseResult> r = CheckProgram(lab, Program({"\tMOV AL,5", "\tFOO"}), "x.asm");
    ASSERT_EQ(r.size(), 2u);
    for (const CaseResult& c : r) {
        EXPECT_FALSE(c.passed);
        EXPECT_EQ(c.message, "line 2: Expected a comment, label or machine instruction.  Got FOO.");
        EXPECT_TRUE(c.error);
    }
    // A default SourceFile has no bytes at all. Looking at the second result shows that the
    // message reaches the last case too, here a hidden one.
    const std::vector<CaseResult> empty = CheckProgram(lab, SourceFile{}, "x.asm");
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[1].message, "Nothing to assemble.");
}

// The bytes held are a complete program that assembles, so the length alone causes the failure. A
// cut source must not be run, because what was read may differ in meaning from the whole file.
TEST(CheckProgram, ASourceCutAtTheBlockFailsEveryCase) {
    const Lab lab = ValidLab(kTwoCases);
    SourceFile cut = Program({"\tHALT", "\tEND"});
    cut.length = 40000; // the file held more than the block that was read
    const std::vector<CaseResult> r = CheckProgram(lab, cut, "big.asm");
    ASSERT_EQ(r.size(), 2u);
    // The name in the message is the one passed to CheckProgram; SourceFile is built here without
    // any name.
    EXPECT_EQ(r[1].message, "Block read error: only the first 32768 bytes of big.asm were read.");
    EXPECT_FALSE(r[0].passed);
    // The same bytes, not cut, pass both cases (which expect nothing).
    cut.length = cut.bytes.size();
    const std::vector<CaseResult> whole = CheckProgram(lab, cut, "big.asm");
    EXPECT_TRUE(whole[0].passed && whole[1].passed);
}

// BL is the telling value. The program adds 1 to it in each run, so a register kept from the first
// case would read 2 in the second. The expected lights = 0 holds because lights that were never
// written count as off.
TEST(CheckProgram, EachCaseStartsOnAFreshMachine) {
    // The first case heats; the second must find the heater cold and the RAM as assembled.
    const Lab lab = ValidLab("title = \"t\"\n"
                             "[[case]]\nname = \"warm\"\nheater = 1\n"
                             "[case.expect]\nheater_on = true\nram = { \"40\" = [7] }\n"
                             "[[case]]\nname = \"again\"\n"
                             "[case.expect]\nlights = 0\nram = { \"40\" = [7] }\nregisters = { BL = 1 }\n");
    const SourceFile src =
        Program({"\tMOV AL,80", "\tOUT 03", "\tINC BL", "\tMOV AL,7", "\tMOV [40],AL", "\tHALT", "\tEND"});
    const std::vector<CaseResult> r = CheckProgram(lab, src, "p.asm");
    // The indexes below need both results, so a wrong count has to end the test.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].passed) << r[0].message;
    EXPECT_TRUE(r[1].passed) << r[1].message;
}

TEST(CheckProgram, OneRunnerForEverySourceAndCaseEndsAsRunnersOfTheirOwn) {
    // A key 'E' makes the program fault at once; any other writes three devices and RAM, then halts.
    const SourceFile src =
        Program({"\tIN 00", "\tCMP AL,45", "\tJZ E", "\tMOV AL,84", "\tOUT 01", "\tMOV AL,4A", "\tOUT 04",
                 "\tMOV AL,80", "\tOUT 03", "\tMOV [40],AL", "\tHALT", "E:\tPOP AL", "\tEND"});
    // The case "fresh" stops after its single step, IN 00, so AL already holds 45 but nothing else
    // has run. What it expects is the starting state, checked after one case that switched devices
    // on and one that faulted. In "wrong" both expectations fail, but lights are checked before
    // the stepper, so only they are reported.
    const Lab lab = ValidLab("title = \"t\"\n"
                             "[[case]]\nname = \"writes\"\nkeys = 'x'\n[case.expect]\nstatus = \"halted\"\n"
                             "lights = 0x84\nheater_on = true\nsnake = [20, 30]\nram = { \"40\" = [0x80] }\n"
                             "[[case]]\nname = \"faults\"\nkeys = 'E'\n[case.expect]\nstatus = \"error\"\n"
                             "[[case]]\nname = \"fresh\"\nkeys = 'E'\nsteps = 1\n[case.expect]\n"
                             "status = \"step-limit\"\nlights = 0\nheater_on = false\nsnake = [20, 20]\n"
                             "ram = { \"40\" = [0] }\nregisters = { AL = 0x45, SP = 0xBF }\n"
                             "[[case]]\nname = \"wrong\"\nkeys = 'x'\n[case.expect]\nlights = 0x85\nstepper = 3\n");
    std::vector<CaseResult> alone;
    // CheckCase is given no Runner, so these results serve as the reference for the shared one.
    for (const LabCase& c : lab.cases) alone.push_back(CheckCase(c, src));
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_TRUE(alone[0].passed && alone[1].passed && alone[2].passed) << alone[0].message << alone[2].message;
    EXPECT_EQ(alone[3].message, "lights are 84, expected 85");

    // Lives through the three calls below, so anything a run leaves behind in it would show up in
    // a later comparison.
    Runner runner;
    // An ASSERT returns from the lambda only. A wrong count skips the loop, which would index past
    // the end, and the test itself goes on.
    const auto same = [&](const std::vector<CaseResult>& got) {
        ASSERT_EQ(got.size(), alone.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].passed, alone[i].passed) << i;
            EXPECT_EQ(got[i].message, alone[i].message) << i;
        }
    };
    same(CheckProgram(lab, src, "a.asm", runner));
    // A failed assembly between two good ones: the runner must keep nothing of it that changes the
    // next results.
    const std::vector<CaseResult> broken = CheckProgram(lab, Program({"\tFOO"}), "b.asm", runner);
    ASSERT_EQ(broken.size(), 4u);
    EXPECT_FALSE(broken[0].passed);
    same(CheckProgram(lab, src, "c.asm", runner)); // after a failed assembly too
}

} // namespace
