// Runs the built ferrule-cli as a process: the fixture table of cli/cases.txt with its expected
// outputs, and generated sources too large to keep as files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = FERRULE_CLI_FIXTURES;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs ferrule-cli with these arguments in folder dir.
Result RunCli(const fs::path& dir, const std::vector<std::string>& args) {
    static int serial = 0;
    const fs::path scratch = fs::temp_directory_path() / ("ferrule-cli-test-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const fs::path out = scratch / ("out" + std::to_string(serial));
    const fs::path err = scratch / ("err" + std::to_string(serial++));
    std::string cmd = "cd " + Quoted(dir.string()) + " && " + Quoted(FERRULE_CLI);
    for (const auto& a : args) cmd += " " + Quoted(a);
    cmd += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    std::error_code ec;
    fs::remove(scratch, ec); // empty again unless another run of this process is under way
    return r;
}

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
    EXPECT_EQ(r.err, "Expected  END  at the end of the source code.\n");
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
    EXPECT_EQ(r.err, "Make tokens.  Parse tokens.  Calculate jumps.  Success.\n");

    std::string late(32762, ' ');
    late += "NOP\r\nNOP\r\nEND\r\n"; // only "NOP" and the first "N" lie inside
    r = List(late);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Expected a comment, label or machine instruction.  Got N.\n");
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

} // namespace
