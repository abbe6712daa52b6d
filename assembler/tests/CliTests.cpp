// Runs the built ferrule-cli as a process: the fixture table of cli/cases.txt with its expected
// outputs, and generated sources too large to keep as files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assembler/tests/CliProcess.h"

using namespace ferrule::testing;

namespace {

const fs::path kFixtures = FERRULE_CLI_FIXTURES;
const std::string kBlockRead = "Block read error: only the first 32768 bytes of src.asm were read.\n";

struct Case {
    std::string name;
    int status;
    std::vector<std::string> args;
};

std::vector<Case> LoadCases() {
    std::vector<Case> cases;
    std::ifstream in(kFixtures / "cases.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Case c;
        words >> c.name >> c.status;
        for (std::string a; words >> a;) c.args.push_back(a);
        cases.push_back(c);
    }
    return cases;
}

TEST(CliFixtures, WholeOutputAndExitStatusAsExpected) {
    const auto cases = LoadCases();
    ASSERT_GT(cases.size(), 20u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(kFixtures, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, ReadFile(kFixtures / "expected" / (c.name + ".out")));
        EXPECT_EQ(r.err, ReadFile(kFixtures / "expected" / (c.name + ".err")));
    }
}

class CliGenerated : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ferrule-cli-gen-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Result List(const std::string& source) {
        WriteFile(dir_ / "src.asm", source);
        return RunCli(dir_, {"list", "src.asm"});
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream s(text);
        for (std::string l; std::getline(s, l);) lines.push_back(l);
        return lines;
    }

    fs::path dir_;
};

TEST_F(CliGenerated, TenThousandLabelsAreCutAtTheBlockAndMissEnd) {
    std::string src;
    char buf[16];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(buf, sizeof buf, "L%04d:\r\n", i); // 8 bytes: the block holds 4096 of them
        src += buf;
    }
    src += "END\r\n";
    const Result r = List(src);
    EXPECT_EQ(r.status, 1);
    // The first line on stderr says that the rest of the file was never read.
    EXPECT_EQ(r.err, kBlockRead + "Expected  END  at the end of the source code.\n");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u + 4096u + 2u);
    EXPECT_EQ(lines[5], "L0000:\t\t\t;\t\t");
    EXPECT_EQ(lines[5 + 4095], "L4095:\t\t\t;\t\t");
}

TEST_F(CliGenerated, FileOverTheBlockIsAssembledFromItsFirst32768Bytes) {
    std::string src = "JMP L\r\nL: END\r\n";
    while (src.size() < 40000) src += "; padding that lies beyond the block\r\n";
    Result r = List(src);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kBlockRead + "Make tokens.  Parse tokens.  Calculate jumps.  Success.\n");

    std::string late(32762, ' ');
    late += "NOP\r\nNOP\r\nEND\r\n"; // only "NOP" and the first "N" lie inside
    r = List(late);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kBlockRead + "Expected a comment, label or machine instruction.  Got N.\n");
}

TEST_F(CliGenerated, TokenOver255CharactersIsCutInItsMessage) {
    const std::string word(300, 'q');
    const Result r = List("NOP " + word + "\r\nEND");
    EXPECT_EQ(r.status, 1);
    const std::string message = "Expected a comment, label or machine instruction.  Got " + std::string(300, 'Q') + ".";
    EXPECT_EQ(r.err, message.substr(0, 255) + "\n");
    // The token text itself keeps 255 characters; the list line "; " + message is cut to 255.
    EXPECT_EQ(Lines(r.out).back(), ("; " + message).substr(0, 255));
}

TEST_F(CliGenerated, LineOfThousandsOfCharacters) {
    std::string line = "; ";
    while (line.size() < 5000) line += "all work and no play ";
    Result r = List("NOP " + line + "\r\nEND");
    EXPECT_EQ(r.status, 0);
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u + 2u + 2u);
    EXPECT_EQ(lines[5], ("\tNOP\t\t; [00]  FF\t\t" + line).substr(0, 255));

    std::string nops;
    for (int i = 0; i < 1000; ++i) nops += "NOP ";
    r = List(nops + "\r\nEND"); // 1000 one-byte statements on one line: RAM ends at FF
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Can not generate code beyond the end of RAM.\n");
}

TEST_F(CliGenerated, RunAfterAFailedAssemblyShowsTheStateItLeft) {
    WriteFile(dir_ / "src.asm", "NOP\r\nFOO\r\nEND\r\n");
    const Result r = RunCli(dir_, {"run", "src.asm", "--trace"});
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u + 7u + 5u + 16u);
    EXPECT_EQ(lines[0], "STATUS Expected a comment, label or machine instruction.  Got FOO.");
    EXPECT_EQ(lines[1], "STEPS 0");
    EXPECT_EQ(lines[14], "00: FF -- -- -- -- -- -- -- -- -- -- -- -- -- -- --");
    EXPECT_EQ(lines[29], "F0: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --");
}

TEST_F(CliGenerated, RunOfAFileOverTheBlockSaysSoFirstAndRunsItsFirst32768Bytes) {
    std::string src = "MOV AL,7\r\nHALT\r\nEND\r\n";
    while (src.size() <= 32768) src += "; padding that lies beyond the block\r\n";
    WriteFile(dir_ / "src.asm", src);
    const Result r = RunCli(dir_, {"run", "src.asm"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kBlockRead);
    const auto lines = Lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "STATUS END  Program has halted.");
    EXPECT_EQ(lines[2], "AL 00000111 07 +007");

    // Exactly one block is no cut: nothing is said.
    WriteFile(dir_ / "src.asm", src.substr(0, 32768));
    const Result whole = RunCli(dir_, {"run", "src.asm"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

// A full disk: the tool reports it and exits 2 instead of 0; list's status line stays last on stderr.
TEST_F(CliGenerated, OutputThatCannotBeWrittenIsAnError) {
    WriteFile(dir_ / "ok.asm", "MOV AL,1\r\nHALT\r\nEND\r\n");
    WriteFile(dir_ / "bad.asm", "FOO\r\nEND\r\n");
    const std::string cannot = "ferrule-cli: cannot write output.\n";
    struct FullDiskCase {
        std::vector<std::string> args;
        std::string err;
    };
    const FullDiskCase cases[] = {
        {{"list", "ok.asm"}, cannot + "Make tokens.  Parse tokens.  Calculate jumps.  Success.\n"},
        {{"list", "bad.asm"}, cannot + "Expected a comment, label or machine instruction.  Got FOO.\n"},
        {{"run", "ok.asm"}, cannot},
        {{"run", "ok.asm", "--trace"}, cannot},
        {{"run", "bad.asm"}, cannot},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Result r = RunCli(dir_, c.args, "/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
    // The same runs to a file that takes the output end as before.
    EXPECT_EQ(RunCli(dir_, {"list", "ok.asm"}).status, 0);
    EXPECT_EQ(RunCli(dir_, {"run", "ok.asm"}).status, 0);
    EXPECT_EQ(RunCli(dir_, {"run", "bad.asm"}).status, 1);
}

// "-" is standard input for list and run: a pipe gives the same output as the file it came from.
TEST_F(CliGenerated, DashReadsStandardInput) {
    const std::string source = "\tMOV AL,7\r\n\tHALT\r\n\tEND\r\n";
    WriteFile(dir_ / "src.asm", source);
    for (const char* command : {"list", "run"}) {
        SCOPED_TRACE(command);
        const Result fromFile = RunCli(dir_, {command, "src.asm"});
        const Result fromStdin = RunCli(dir_, {command, "-"}, "", (dir_ / "src.asm").string());
        EXPECT_EQ(fromStdin.status, 0);
        EXPECT_EQ(fromStdin.out, fromFile.out);
        EXPECT_EQ(fromStdin.err, fromFile.err);
    }
    // A cut standard input says so with its name.
    std::string big = source;
    big.resize(40000, ' ');
    WriteFile(dir_ / "big.asm", big);
    const Result cut = RunCli(dir_, {"list", "-"}, "", (dir_ / "big.asm").string());
    EXPECT_EQ(cut.err.substr(0, 67), "Block read error: only the first 32768 bytes of - were read.\nMake t");
}

// A FIFO or a device is refused at once rather than waited for; a folder keeps its message.
TEST_F(CliGenerated, OnlyRegularFilesAreRead) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe.asm").c_str(), 0600), 0);
    for (const char* command : {"list", "run"}) {
        const Result fifo = RunCli(dir_, {command, "pipe.asm"});
        EXPECT_EQ(fifo.status, 2);
        EXPECT_EQ(fifo.err, "ferrule-cli: cannot read pipe.asm: not a regular file\n");
        const Result device = RunCli(dir_, {command, "/dev/zero"});
        EXPECT_EQ(device.err, "ferrule-cli: cannot read /dev/zero: not a regular file\n");
    }
    fs::create_directories(dir_ / "folder.asm");
    EXPECT_EQ(RunCli(dir_, {"list", "folder.asm"}).err, "ferrule-cli: cannot read folder.asm: Is a directory\n");
}

// A line feed typed as it is in --keys is Enter, exactly as \n; \x0A types 0A.
TEST_F(CliGenerated, LineFeedInKeysIsEnter) {
    WriteFile(dir_ / "keys.asm", ReadFile(kFixtures / "keys.asm"));
    const Result escaped = RunCli(dir_, {"run", "keys.asm", "--keys", "Hi\\n"});
    const Result raw = RunCli(dir_, {"run", "keys.asm", "--keys", "Hi\n"});
    EXPECT_EQ(escaped.status, 0);
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.out, escaped.out);
    EXPECT_EQ(RunCli(dir_, {"run", "keys.asm", "--keys", "Hi\\x0A"}).status, 3);
}

} // namespace
