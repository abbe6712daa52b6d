// The one file reader: a whole file, its first block with the whole length, and the files it
// refuses (a folder, a missing file, a FIFO when only regular files are read).

#include "files/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace ferrule;

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ferrule-whole-file-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string file(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir_;
};

TEST_F(WholeFile, ReadsEveryByteOfAFileLongerThanOnePiece) {
    std::string bytes(200'000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const FileRead read = ReadWholeFile(file("big", bytes));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(read.length, bytes.size());
    EXPECT_FALSE(read.cut());
    const FileRead empty = ReadWholeFile(file("empty", ""));
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(empty.bytes.empty());
    EXPECT_FALSE(empty.cut());
}

TEST_F(WholeFile, TheBlockAndTheWholeLength) {
    struct Case {
        size_t size, limit;
        uint64_t length;
        bool cut;
    };
    for (const Case c : {Case{9, 10, 9, false}, Case{10, 10, 10, false}, Case{11, 10, 11, true},
                         Case{100'000, 70'000, 100'000, true}, Case{5, 0, 5, true}}) {
        const std::string bytes(c.size, 'x');
        const FileRead read = ReadWholeFile(file("f" + std::to_string(c.size), bytes), {.limit = c.limit});
        ASSERT_TRUE(read.ok) << c.size;
        EXPECT_EQ(read.bytes, bytes.substr(0, c.limit)) << c.size;
        EXPECT_EQ(read.length, c.length) << c.size;
        EXPECT_EQ(read.cut(), c.cut) << c.size;
    }
}

TEST_F(WholeFile, FoldersMissingFilesAndFifos) {
    const FileRead folder = ReadWholeFile(dir_.string(), {.regularOnly = false});
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.error, EISDIR);
    const FileRead missing = ReadWholeFile((dir_ / "none").string(), {.regularOnly = false});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(ReadWholeFile((dir_ / "none").string()).ok);
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(fifo).ok); // refused without waiting for a writer
    // A device that never ends: its block, and one byte more than the block as its length.
    const FileRead zero = ReadWholeFile("/dev/zero", {.limit = 100, .regularOnly = false});
    ASSERT_TRUE(zero.ok);
    EXPECT_EQ(zero.bytes, std::string(100, '\0'));
    EXPECT_EQ(zero.length, 101u);
}

} // namespace
