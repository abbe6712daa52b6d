// ferrule-cli check run as a process: the lines, the summary and the exit status, options among the
// sources, the JUnit and JSON files, and every kind of bad input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assembler/tests/CliProcess.h"

using namespace ferrule::testing;

namespace {

// The first case looks at the result, the second at the number of steps. A source that loads 7 and
// halts takes 2 steps and passes both; one more instruction makes 3 and fails the second. Neither
// case names points, so no SCORE lines are expected, yet the reports count one point per case.
const char* const kLab = R"(title = "Seven"
[[case]]
name = "AL is seven"
[case.expect]
status = "halted"
registers = { AL = 7 }

[[case]]
name = "secret"
hidden = true
[case.expect]
max_steps = 2
)";

class CheckCommand : public ::testing::Test {
protected:
    // The folder's name holds the process and the test, so tests run side by side do not share
    // files. Clearing it first removes what an earlier process with the same number may have left.
    // The three sources are chosen to differ in verdict: bob fails the first case, carol the
    // second, Alice neither.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ferrule-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "class");
        write("lab.toml", kLab);
        write("class/bob.asm", "MOV AL,5\r\nHALT\r\nEND\r\n");
        write("class/Alice.asm", "MOV AL,7\r\nHALT\r\nEND\r\n");
        write("class/carol.asm", "MOV AL,7\r\nNOP\r\nHALT\r\nEND\r\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the tool is started. An existing file is replaced.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Runs ferrule-cli check with these arguments in the scratch folder; stdout to stdoutFile if given.
    Result check(const std::vector<std::string>& args, const std::string& stdoutFile = "") const {
        // RunCheckCommand expects the command's name as its first argument, so it is put before
        // the test's own.
        std::vector<std::string> all{"check"};
        all.insert(all.end(), args.begin(), args.end());
        return RunCli(dir_, all, stdoutFile);
    }

    fs::path dir_;
};

// Alice comes before bob although SetUp writes bob first: the lines follow the sorted folder, not
// the order of creation. Register values are shown as two hexadecimal digits.
const std::string kClassLines = "PASS  class/Alice.asm  AL is seven\n"
                                "PASS  class/Alice.asm  secret\n"
                                "FAIL  class/bob.asm  AL is seven: AL is 05, expected 07\n"
                                "PASS  class/bob.asm  secret\n"
                                "PASS  class/carol.asm  AL is seven\n"
                                "FAIL  class/carol.asm  secret: took 3 steps, at most 2\n";

TEST_F(CheckCommand, AFolderIsCheckedInOrderWithASummary) {
    // The same output is expected with the default thread count, one thread and three, so the
    // order must not depend on which source finishes first. The spellings also cover options
    // before and between the operands, a value joined to its letter, and a folder with a closing
    // slash that must not show up twice in the names.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"lab.toml", "class"},
                                                 {"-j", "1", "lab.toml", "class"},
                                                 {"lab.toml", "-j3", "class/"}}) {
        const Result r = check(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, kClassLines + "3 sources, 2 cases: 4 passed, 2 failed\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CheckCommand, EveryCasePassedExitsZeroInTheSingular) {
    const Result r = check({"lab.toml", "class/Alice.asm"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "PASS  class/Alice.asm  AL is seven\nPASS  class/Alice.asm  secret\n"
                     "1 source, 2 cases: 2 passed, 0 failed\n");
    // A case without expectations passes even for bob, whose AL is wrong in the other lab; with
    // one source and one case both words of the summary are singular.
    write("one.toml", "title = \"One\"\n[[case]]\nname = \"only\"\n");
    EXPECT_EQ(check({"one.toml", "class/bob.asm"}).out,
              "PASS  class/bob.asm  only\n1 source, 1 case: 1 passed, 0 failed\n");
}

TEST_F(CheckCommand, SourcesThatCannotBeCheckedFailAndTheRestGoOn) {
    write("bad.asm", "MOV AL,7\r\nJUMP\r\nEND\r\n");
    std::string big = "MOV AL,7\r\nHALT\r\nEND\r\n";
    // The program at the start is correct and the rest is blanks, so the size alone, 40000 bytes
    // against the 32768 that are read, makes this source fail.
    big.resize(40000, ' ');
    write("big.asm", big);
    // The name begins with an escape character that could steer a terminal; the expected lines
    // show it as \x1B.
    write("\x1b[2Jevil.asm", "MOV AL,7\r\nHALT\r\nEND\r\n");
    // Three of the five sources cannot be run and fail both cases, which gives 6 failed; the other
    // two pass both, which gives 4 passed. The good source stands last to show that the earlier
    // failures do not end the check.
    const Result r = check({"lab.toml", "missing.asm", "bad.asm", "big.asm", "\x1b[2Jevil.asm", "class/Alice.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "FAIL  missing.asm  AL is seven: cannot read missing.asm\n"
              "FAIL  missing.asm  secret: cannot read missing.asm\n"
              "FAIL  bad.asm  AL is seven: line 2: Expected a comment, label or machine instruction.  Got JUMP.\n"
              "FAIL  bad.asm  secret: line 2: Expected a comment, label or machine instruction.  Got JUMP.\n"
              "FAIL  big.asm  AL is seven: Block read error: only the first 32768 bytes of big.asm were read.\n"
              "FAIL  big.asm  secret: Block read error: only the first 32768 bytes of big.asm were read.\n"
              "PASS  \\x1B[2Jevil.asm  AL is seven\n"
              "PASS  \\x1B[2Jevil.asm  secret\n"
              "PASS  class/Alice.asm  AL is seven\n"
              "PASS  class/Alice.asm  secret\n"
              "5 sources, 2 cases: 4 passed, 6 failed\n");
}

TEST_F(CheckCommand, JUnitAndJsonReports) {
    const Result r =
        check({"lab.toml", "--junit", "out/report.xml", "class/bob.asm", "--json", "report.json"}, "/dev/null");
    EXPECT_EQ(r.status, 2); // the folder out/ does not exist: nothing runs
    EXPECT_NE(r.err.find("ferrule-cli: cannot write out/report.xml: No such file or directory"), std::string::npos);
    // Reports are prepared in the order of the Report enumeration, not of the command line, so the
    // JUnit file fails first and the JSON file is not begun.
    EXPECT_FALSE(fs::exists(dir_ / "report.json"));

    const Result ok = check({"lab.toml", "--junit", "report.xml", "class/bob.asm", "--json", "report.json"});
    EXPECT_EQ(ok.status, 1);
    const std::string xml = ReadFile(dir_ / "report.xml");
    // The text stops before the value of time, which differs from run to run.
    EXPECT_NE(
        xml.find("<testsuite name=\"class/bob.asm\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\""),
        std::string::npos);
    EXPECT_NE(xml.find("<failure message=\"AL is 05, expected 07\">"), std::string::npos);
    // The whole file is compared, so the order of the keys and the indentation count too. bob gets
    // 0 of 1 for the first case and 1 of 1 for the second, hence 1 of 2 in both totals. Without
    // --student the hidden case is written in full.
    EXPECT_EQ(
        ReadFile(dir_ / "report.json"),
        "{\n  \"lab\": \"Seven\",\n  \"sources\": [\n    {\n"
        "      \"source\": \"class/bob.asm\",\n      \"points\": 1,\n      \"max_points\": 2,\n      \"cases\": [\n"
        "        {\n          \"name\": \"AL is seven\",\n          \"hidden\": false,\n"
        "          \"passed\": false,\n          \"points\": 0,\n          \"max_points\": 1,\n"
        "          \"message\": \"AL is 05, expected 07\",\n          \"hint\": \"\"\n        },\n"
        "        {\n          \"name\": \"secret\",\n          \"hidden\": true,\n"
        "          \"passed\": true,\n          \"points\": 1,\n          \"max_points\": 1,\n"
        "          \"message\": \"\",\n          \"hint\": \"\"\n        }\n"
        "      ]\n    }\n  ],\n  \"passed\": 1,\n  \"failed\": 1,\n  \"points\": 1,\n  \"max_points\": 2\n}\n");
}

TEST_F(CheckCommand, BadArgumentsAndBadLabFilesExitTwoBeforeAnyCase) {
    write("broken.toml", "title = \"t\"\n[[case]]\nname = \"a\"\ncolour = 1\n");
    write("empty.toml", "title = \"t\"\n");
    fs::create_directories(dir_ / "nothing");
    write("nothing/readme.txt", "no sources here");
    const std::string hint = "Try 'ferrule-cli --help' for more information.\n";
    struct BadCase {
        std::vector<std::string> args;
        std::string err;
    };
    // The rows with the hint go through UsageError; those without it, such as -j 0, a second "-"
    // or a faulty lab, are printed by Message alone. In broken.toml the unknown key stands on the
    // fourth line, hence 4:1.
    const BadCase cases[] = {
        {{}, "ferrule-cli: check needs a lab file and at least one source\n" + hint},
        {{"lab.toml"}, "ferrule-cli: check needs at least one source after the lab file\n" + hint},
        {{"lab.toml", "class", "--junit"}, "ferrule-cli: option '--junit' needs a value\n" + hint},
        {{"lab.toml", "class", "--junit="}, "ferrule-cli: --junit needs a file name\n" + hint},
        {{"lab.toml", "class", "-j", "x"}, "ferrule-cli: -j must be 1..4096, not 'x'\n" + hint},
        {{"lab.toml", "class", "-j"}, "ferrule-cli: option '-j' needs a value\n" + hint},
        {{"lab.toml", "class", "-j4097"}, "ferrule-cli: -j must be 1..4096, not '4097'\n" + hint},
        {{"lab.toml", "class", "--verbose"}, "ferrule-cli: unknown option '--verbose'\n" + hint},
        {{"lab.toml", "class", "--student=yes"}, "ferrule-cli: option '--student' takes no value\n" + hint},
        {{"lab.toml", "-", "-"}, "ferrule-cli: standard input (-) can be read only once\n"},
        {{"lab.toml", "class", "-j", "0"}, "ferrule-cli: -j 0: at least one thread is needed.\n"},
        {{"-j0", "lab.toml", "class"}, "ferrule-cli: -j 0: at least one thread is needed.\n"},
        {{"broken.toml", "class"}, "ferrule-cli: broken.toml:4:1: unknown key \"colour\" in a case\n"},
        {{"empty.toml", "class"}, "ferrule-cli: empty.toml:1:1: the lab has no case\n"},
        {{"no.toml", "class"}, "ferrule-cli: cannot read no.toml\n"},
        {{"lab.toml", "nothing"}, "ferrule-cli: no source to check: the folders hold no *.asm file.\n"},
        {{"lab.toml", "class", "--json", "."}, "ferrule-cli: cannot write .: Is a directory\n"},
    };
    for (const BadCase& c : cases) {
        // The first row has no arguments, so args[0] may be read only after the test for empty.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back());
        const Result r = check(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // Compared in full, so an extra line on standard error, for instance one from getopt_long
        // itself, would fail the test.
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CheckCommand, OutputThatCannotBeWrittenIsAnError) {
    // /dev/full can be opened, but writing to it fails for lack of space. Two cases of this class
    // fail, which alone would give status 1; the lost output takes precedence and gives 2.
    const Result r = check({"lab.toml", "class"}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ferrule-cli: cannot write output.\n");
}

// A report path that names the lab, a source or the other report, as a file however it is spelt,
// is refused before anything runs, and every input keeps its bytes.
TEST_F(CheckCommand, AReportNeverReplacesAnInput) {
    // The link's target is relative and is resolved from the folder that holds the link, so it
    // leads to the lab.
    fs::create_symlink("lab.toml", dir_ / "link.toml");
    // A hard link is a second name for the same file, with nothing in its path to show it.
    // Comparing paths would miss it; SameFile finds it with fs::equivalent.
    fs::create_hard_link(dir_ / "class/bob.asm", dir_ / "bob-again.asm");
    struct SafetyCase {
        std::vector<std::string> args;
        std::string err;
    };
    // r.txt does not exist, so that row tests the comparison by path, where "./r.txt" and "r.txt"
    // become equal. The messages name the options in the order of the Report enumeration: --junit
    // comes before --json although it was typed second.
    const SafetyCase cases[] = {
        {{"lab.toml", "class", "--json", "lab.toml"}, "ferrule-cli: --json lab.toml would replace the lab file\n"},
        {{"lab.toml", "class", "--junit", "./class/../lab.toml"},
         "ferrule-cli: --junit ./class/../lab.toml would replace the lab file\n"},
        {{"lab.toml", "class", "--csv", "link.toml"}, "ferrule-cli: --csv link.toml would replace the lab file\n"},
        {{"lab.toml", "class/bob.asm", "--junit", "class/bob.asm"},
         "ferrule-cli: --junit class/bob.asm would replace the source class/bob.asm\n"},
        {{"lab.toml", "class", "--gradescope", "bob-again.asm"},
         "ferrule-cli: --gradescope bob-again.asm would replace the source class/bob.asm\n"},
        {{"lab.toml", "class", "--json", "r.txt", "--junit", "./r.txt"},
         "ferrule-cli: --junit and --json name the same file r.txt\n"},
        {{"lab.toml", "class", "--json", "-", "--csv", "-"},
         "ferrule-cli: --json and --csv both write to standard output; only one report can\n"},
    };
    const std::string lab = ReadFile(dir_ / "lab.toml"), bob = ReadFile(dir_ / "class/bob.asm");
    for (const SafetyCase& c : cases) {
        SCOPED_TRACE(c.err);
        const Result r = check(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(ReadFile(dir_ / "lab.toml"), lab);
        EXPECT_EQ(ReadFile(dir_ / "class/bob.asm"), bob);
    }
    // The refusal comes before prepare, so not even an empty report was made.
    EXPECT_FALSE(fs::exists(dir_ / "r.txt"));
}

// Reports are renamed into place only when the check is complete: a check that fails on the way
// leaves the earlier reports as they were, and no temporary file behind.
TEST_F(CheckCommand, AFailedCheckLeavesEveryEarlierReport) {
    write("report.json", "earlier json");
    write("report.xml", "earlier xml");
    // directory_iterator gives no fixed order, so the names are sorted before two listings are
    // compared. Hidden names are listed too, which is what reveals a temporary file left behind.
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files();
    // Three ways to fail. In the first the JUnit report fails before the JSON one is prepared. In
    // the second the JUnit temporary file already exists when the JSON report fails, so its
    // destructor has to remove it. In the third both the preparation and the cases are done, and
    // the output of the lines fails before commit.
    EXPECT_EQ(check({"lab.toml", "class", "--json", "report.json", "--junit", "out/report.xml"}).status, 2);
    EXPECT_EQ(check({"lab.toml", "class", "--junit", "report.xml", "--json", "out/report.json"}).status, 2);
    EXPECT_EQ(check({"lab.toml", "class", "--json", "report.json"}, "/dev/full").status, 2);
    EXPECT_EQ(ReadFile(dir_ / "report.json"), "earlier json");
    EXPECT_EQ(ReadFile(dir_ / "report.xml"), "earlier xml");
    EXPECT_EQ(files(), before);
    // A complete check replaces both.
    EXPECT_EQ(check({"lab.toml", "class", "--json", "report.json", "--junit", "report.xml"}).status, 1);
    // The first 17 characters reach to the end of the lab's title, enough to tell the new report
    // from the earlier text.
    EXPECT_EQ(ReadFile(dir_ / "report.json").substr(0, 17), "{\n  \"lab\": \"Seven");
    EXPECT_EQ(ReadFile(dir_ / "report.xml").substr(0, 5), "<?xml");
    // The rename reuses the names that were there, so a complete check leaves the same listing as
    // well.
    EXPECT_EQ(files(), before);
    // A device is written as it is.
    EXPECT_EQ(check({"lab.toml", "class", "--json", "/dev/null"}).status, 1);
}

// "-" as a report's file writes it to standard output; the lines and the summary go to standard
// error. "-" as a source is standard input.
TEST_F(CheckCommand, DashIsStandardOutputForAReportAndStandardInputForASource) {
    const Result r = check({"lab.toml", "class", "--csv", "-"});
    EXPECT_EQ(r.status, 1);
    // After the name come the score and the maximum, then the points of each case: bob has 1 of 2,
    // made of 0 and 1. Rows end in CR LF.
    EXPECT_EQ(r.out, "source,score,max_score,AL is seven,secret\r\nclass/Alice.asm,2,2,1,1\r\n"
                     "class/bob.asm,1,2,0,1\r\nclass/carol.asm,1,2,1,0\r\n");
    EXPECT_EQ(r.err, kClassLines + "3 sources, 2 cases: 4 passed, 2 failed\n");

    // Alice's program is fed in as standard input. The source keeps the name "-" in the lines, and
    // sources named one by one stay in the order given.
    const Result in =
        RunCli(dir_, {"check", "lab.toml", "-", "class/bob.asm"}, "", (dir_ / "class/Alice.asm").string());
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.out, "PASS  -  AL is seven\nPASS  -  secret\n"
                      "FAIL  class/bob.asm  AL is seven: AL is 05, expected 07\nPASS  class/bob.asm  secret\n"
                      "2 sources, 2 cases: 3 passed, 1 failed\n");
}

// In a folder a broken link or a FIFO named *.asm is a source that cannot be read, said at once.
TEST_F(CheckCommand, BrokenLinksAndFifosInAFolderAreListed) {
    fs::create_symlink("gone.asm", dir_ / "class/dan.asm");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a check that
    // simply opened it would hang instead of printing its line.
    ASSERT_EQ(::mkfifo((dir_ / "class/eve.asm").c_str(), 0600), 0);
    const Result r = check({"lab.toml", "class"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("FAIL  class/dan.asm  AL is seven: cannot read class/dan.asm\n"), std::string::npos);
    EXPECT_NE(r.out.find("FAIL  class/eve.asm  secret: cannot read class/eve.asm: not a regular file\n"),
              std::string::npos);
    // The three sources of SetUp bring 4 passed and 2 failed; the link and the FIFO add two
    // failures each.
    EXPECT_NE(r.out.find("5 sources, 2 cases: 4 passed, 6 failed\n"), std::string::npos);
}

// A teacher's lab with points, hints and given inputs: the lines, the scores and the summary.
TEST_F(CheckCommand, PointsHintsAndGivenInputs) {
    // The given AL is 5 in the first case and 0x40 in the second, so the "40" in the name is
    // hexadecimal. Doubling gives 0x0A and 0x80. The points add up to 5 for a source.
    write("double.toml", R"([[case]]
name = "doubles 5"
points = 2
hint = "Add AL to itself."
given.registers = { AL = 5 }
[case.expect]
status = "halted"
registers = { AL = 0x0A }

[[case]]
name = "doubles 40"
points = 3
hidden = true
hint = "Mind the sign."
given.registers = { AL = 0x40 }
[case.expect]
registers = { AL = 0x80 }
)");
    write("class/ok.asm", "\tADD AL,AL\r\n\tHALT\r\n\tEND\r\n");
    // Adding one instead of doubling gives 06 and 41, so this source is wrong in both cases and
    // scores 0 of 5.
    write("class/off.asm", "\tINC AL\r\n\tHALT\r\n\tEND\r\n");
    const Result r = check({"double.toml", "class/ok.asm", "class/off.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "PASS  class/ok.asm  doubles 5\nPASS  class/ok.asm  doubles 40\nSCORE  class/ok.asm  5/5\n"
                     "FAIL  class/off.asm  doubles 5: AL is 06, expected 0A. Hint: Add AL to itself.\n"
                     "FAIL  class/off.asm  doubles 40: AL is 41, expected 80. Hint: Mind the sign.\n"
                     "SCORE  class/off.asm  0/5\n"
                     "2 sources, 2 cases: 2 passed, 2 failed, 5/10 points\n");
    // With --student the hidden case keeps its name and verdict but loses the message and the
    // hint, which would give away the expected value. The visible case keeps both, and the score
    // still counts the hidden points.
    const Result student = check({"double.toml", "class/off.asm", "--student"});
    EXPECT_EQ(student.out, "FAIL  class/off.asm  doubles 5: AL is 06, expected 0A. Hint: Add AL to itself.\n"
                           "FAIL  class/off.asm  doubles 40\nSCORE  class/off.asm  0/5\n"
                           "1 source, 2 cases: 0 passed, 2 failed, 0/5 points\n");
}

// An interrupted check (Ctrl+C while the cases run) leaves the earlier report as it was and removes
// its temporary file.
TEST_F(CheckCommand, AnInterruptedCheckLeavesTheEarlierReport) {
    // The program loops for ever, so a case ends at the step limit. 200 cases of 10000000 steps on
    // one thread leave time for the signal to arrive while the check is running.
    std::string lab = "steps = 10000000\n";
    for (int i = 0; i < 200; ++i) lab += "[[case]]\nname = \"c" + std::to_string(i) + "\"\n";
    write("slow.toml", lab);
    write("forever.asm", "X:\tJMP X\r\n\tEND\r\n");
    write("report.json", "earlier json");
    // The test needs the process number to send the signal, so it starts the tool itself instead
    // of through RunCli, which returns a finished result.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit leaves the child without running the test program's own exit handlers. Status 127
        // is an ordinary exit, so a child that could not start the tool fails the test for a
        // signal below.
        if (::chdir(dir_.c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(FERRULE_CLI, FERRULE_CLI, "check", "slow.toml", "forever.asm", "--json", "report.json", "-j1",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto temporaryFiles = [this] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_))
            n += e.path().filename().string().rfind(".report.json.", 0) == 0;
        return n;
    };
    // Waits at most 500 times 10 ms, about 5 seconds. The signal may be sent as soon as the file
    // is seen: prepare holds the stop signals from before the file is made until its name is
    // remembered.
    for (int wait = 0; wait < 500 && temporaryFiles() == 0; ++wait) ::usleep(10000);
    EXPECT_EQ(temporaryFiles(), 1); // the check is under way
    ::kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The handler must end the process by the signal itself; a tool that cleaned up and then
    // called exit would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(ReadFile(dir_ / "report.json"), "earlier json");
    EXPECT_EQ(temporaryFiles(), 0);
}

// The labs shipped with the examples: each correct solution passes every case, each wrong one fails.
TEST(CheckExamples, CorrectSolutionsPassAndWrongOnesFail) {
    // A lab is a .toml file in this folder, and its solutions lie in a subfolder of the same name:
    // count_to_ten.toml goes with count_to_ten/correct.asm and count_to_ten/wrong.asm.
    const fs::path labs = FERRULE_EXAMPLE_LABS;
    for (const char* lab : {"count_to_ten", "traffic_lights", "keyboard_echo"}) {
        SCOPED_TRACE(lab);
        for (const char* solution : {"correct", "wrong"}) {
            const std::string cmd =
                Quoted(FERRULE_CLI) + " check " + Quoted((labs / (std::string(lab) + ".toml")).string()) + " " +
                Quoted((labs / lab / (std::string(solution) + ".asm")).string()) + " >/dev/null 2>&1";
            const int raw = std::system(cmd.c_str());
            // "correct" is known by its first letter and must give 0. "wrong" must give exactly 1,
            // a failed case; 2 would mean that the lab or the command line was refused, and -1
            // stands for a shell that did not exit normally.
            EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, solution[0] == 'c' ? 0 : 1) << solution;
        }
    }
}

} // namespace
