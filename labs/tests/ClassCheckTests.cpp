// A class checked at once: the sources a folder holds, and results in the order of the sources
// whatever the number of threads.

#include "labs/ClassCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LabFixture.h"

using namespace ferrule;

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own, named after the process and the test, so that test programs
// running side by side do not meet.
class ClassCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ferrule-class-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // A folder whose name ends in .asm, which must not be taken for a source when class is
        // expanded.
        fs::create_directories(dir_ / "class" / "sub.asm");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }
    [[nodiscard]] std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// Needs a file system that tells Alice.ASM from alice.asm. A folder's files are sorted with
// capitals first, while paths given outright keep their place, even when missing or already found
// in the folder.
TEST_F(ClassCheckTest, FolderGivesItsAsmFilesByNameWhateverTheCase) {
    for (const char* name : {"class/bob.asm", "class/Alice.ASM", "class/carol.Asm", "class/alice.asm",
                             "class/notes.txt", "class/asm", "class/dave.asm.bak"})
        write(name, "END\r\n");
    const std::vector<std::string> found = ExpandSources({path("class"), path("missing.asm"), path("class/bob.asm")});
    EXPECT_EQ(found, (std::vector<std::string>{path("class/Alice.ASM"), path("class/alice.asm"), path("class/bob.asm"),
                                               path("class/carol.Asm"), path("missing.asm"), path("class/bob.asm")}));
    EXPECT_TRUE(ExpandSources({path("class/sub.asm")}).empty()); // a folder with nothing in it
}

TEST_F(ClassCheckTest, ResultsComeInTheOrderOfTheSources) {
    const Lab lab = ValidLab("title = \"t\"\n[[case]]\nname = \"seven\"\n[case.expect]\nregisters = { AL = 7 }\n");
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "s" + std::to_string(i) + ".asm";
        // Every third source counts long before it halts, so later ones finish first.
        write(name, i % 3 == 0 ? "MOV AL,7\r\nL: INC BL\r\nJNZ L\r\nINC CL\r\nCMP CL,40\r\nJNZ L\r\nHALT\r\nEND\r\n"
                               : "MOV AL," + std::to_string(i % 2 ? 7 : 8) + "\r\nHALT\r\nEND\r\n");
        paths.push_back(path(name));
    }
    paths.push_back(path("missing.asm"));
    // One thread, a few, and more threads than the 41 sources.
    for (unsigned threads : {1u, 4u, 64u}) {
        std::vector<SourceCheck> got;
        // The callback appends without a lock, so the test relies on CheckClass never running two
        // callbacks at once.
        CheckClass(lab, paths, threads, [&](const SourceCheck& c) { got.push_back(c); });
        ASSERT_EQ(got.size(), paths.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].source, paths[i]);
            ASSERT_EQ(got[i].cases.size(), 1u);
        }
        // s0 counts but leaves AL at 7, s1 is odd and loads 7, s2 is even and loads 8. The missing
        // file still yields one failed case.
        EXPECT_TRUE(got[0].cases[0].passed);
        EXPECT_TRUE(got[1].cases[0].passed);
        EXPECT_EQ(got[2].cases[0].message, "AL is 08, expected 07");
        EXPECT_EQ(got.back().cases[0].message, "cannot read " + path("missing.asm"));
    }
}

} // namespace
