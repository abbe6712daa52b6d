// ferrule-cli check run as a process: the lines, the summary and the exit status, options among the
// sources, the JUnit and JSON files, and every kind of bad input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assembler/tests/CliProcess.h"

using namespace ferrule::testing;

namespace {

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

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    // Runs ferrule-cli check with these arguments in the scratch folder; stdout to stdoutFile if given.
    Result check(const std::vector<std::string>& args, const std::string& stdoutFile = "") const {
        std::vector<std::string> all{"check"};
        all.insert(all.end(), args.begin(), args.end());
        return RunCli(dir_, all, stdoutFile);
    }

    fs::path dir_;
};

const std::string kClassLines = "PASS  class/Alice.asm  AL is seven\n"
                                "PASS  class/Alice.asm  secret\n"
                                "FAIL  class/bob.asm  AL is seven: AL is 05, expected 07\n"
                                "PASS  class/bob.asm  secret\n"
                                "PASS  class/carol.asm  AL is seven\n"
                                "FAIL  class/carol.asm  secret: took 3 steps, at most 2\n";

TEST_F(CheckCommand, AFolderIsCheckedInOrderWithASummary) {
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
    write("one.toml", "title = \"One\"\n[[case]]\nname = \"only\"\n");
    EXPECT_EQ(check({"one.toml", "class/bob.asm"}).out,
              "PASS  class/bob.asm  only\n1 source, 1 case: 1 passed, 0 failed\n");
}

TEST_F(CheckCommand, SourcesThatCannotBeCheckedFailAndTheRestGoOn) {
    write("bad.asm", "MOV AL,7\r\nJUMP\r\nEND\r\n");
    std::string big = "MOV AL,7\r\nHALT\r\nEND\r\n";
    big.resize(40000, ' ');
    write("big.asm", big);
    write("\x1b[2Jevil.asm", "MOV AL,7\r\nHALT\r\nEND\r\n");
    const Result r = check({"lab.toml", "missing.asm", "bad.asm", "big.asm", "\x1b[2Jevil.asm", "class/Alice.asm"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "FAIL  missing.asm  AL is seven: cannot read missing.asm\n"
                     "FAIL  missing.asm  secret: cannot read missing.asm\n"
                     "FAIL  bad.asm  AL is seven: Expected a comment, label or machine instruction.  Got JUMP.\n"
                     "FAIL  bad.asm  secret: Expected a comment, label or machine instruction.  Got JUMP.\n"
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
    EXPECT_FALSE(fs::exists(dir_ / "report.json"));

    const Result ok = check({"lab.toml", "--junit", "report.xml", "class/bob.asm", "--json", "report.json"});
    EXPECT_EQ(ok.status, 1);
    const std::string xml = ReadFile(dir_ / "report.xml");
    EXPECT_NE(xml.find("<testsuite name=\"class/bob.asm\" tests=\"2\" failures=\"1\" errors=\"0\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<failure message=\"AL is 05, expected 07\">"), std::string::npos);
    EXPECT_EQ(ReadFile(dir_ / "report.json"), "{\n  \"lab\": \"Seven\",\n  \"sources\": [\n    {\n"
                                              "      \"source\": \"class/bob.asm\",\n      \"cases\": [\n"
                                              "        {\n          \"name\": \"AL is seven\",\n"
                                              "          \"passed\": false,\n"
                                              "          \"message\": \"AL is 05, expected 07\"\n        },\n"
                                              "        {\n          \"name\": \"secret\",\n"
                                              "          \"passed\": true,\n          \"message\": \"\"\n        }\n"
                                              "      ]\n    }\n  ],\n  \"passed\": 1,\n  \"failed\": 1\n}\n");
}

TEST_F(CheckCommand, BadArgumentsAndBadLabFilesExitTwoBeforeAnyCase) {
    write("broken.toml", "title = \"t\"\n[[case]]\nname = \"a\"\ncolour = 1\n");
    write("empty.toml", "title = \"t\"\n");
    fs::create_directories(dir_ / "nothing");
    write("nothing/readme.txt", "no sources here");
    const std::string usage = "usage: ferrule-cli check LAB.toml SOURCE... [--junit FILE] [--json FILE] [-j N]\n";
    struct BadCase {
        std::vector<std::string> args;
        std::string err;
    };
    const BadCase cases[] = {
        {{}, usage},
        {{"lab.toml"}, usage},
        {{"lab.toml", "class", "--junit"}, usage},
        {{"lab.toml", "class", "-j", "x"}, usage},
        {{"lab.toml", "class", "--verbose"}, usage},
        {{"lab.toml", "class", "-j", "0"}, "ferrule-cli: -j 0: at least one thread is needed.\n"},
        {{"-j0", "lab.toml", "class"}, "ferrule-cli: -j 0: at least one thread is needed.\n"},
        {{"broken.toml", "class"}, "ferrule-cli: broken.toml:4:1: unknown key \"colour\" in a case\n"},
        {{"empty.toml", "class"}, "ferrule-cli: empty.toml:1:1: the lab has no [[case]]\n"},
        {{"no.toml", "class"}, "ferrule-cli: cannot read no.toml\n"},
        {{"lab.toml", "nothing"}, "ferrule-cli: no source to check: the folders hold no *.asm file.\n"},
        {{"lab.toml", "class", "--json", "."}, "ferrule-cli: cannot write .: Is a directory\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + c.args.back());
        const Result r = check(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CheckCommand, OutputThatCannotBeWrittenIsAnError) {
    const Result r = check({"lab.toml", "class"}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ferrule-cli: cannot write output.\n");
}

// The labs shipped with the examples: each correct solution passes every case, each wrong one fails.
TEST(CheckExamples, CorrectSolutionsPassAndWrongOnesFail) {
    const fs::path labs = FERRULE_EXAMPLE_LABS;
    for (const char* lab : {"count_to_ten", "traffic_lights", "keyboard_echo"}) {
        SCOPED_TRACE(lab);
        for (const char* solution : {"correct", "wrong"}) {
            const std::string cmd =
                Quoted(FERRULE_CLI) + " check " + Quoted((labs / (std::string(lab) + ".toml")).string()) + " " +
                Quoted((labs / lab / (std::string(solution) + ".asm")).string()) + " >/dev/null 2>&1";
            const int raw = std::system(cmd.c_str());
            EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, solution[0] == 'c' ? 0 : 1) << solution;
        }
    }
}

} // namespace
