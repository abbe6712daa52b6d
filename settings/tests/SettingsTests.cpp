// The settings file: defaults, reading, the order and form of a written file, keeping what else the
// file holds, the read-only file and a failed write, and the hardware-timer interval buttons.

#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ferrule;

namespace {

// Outer sizes by DeviceId: the VDU, traffic lights, seven-segment display, stepper, maze, heater.
SettingsValues Defaults() {
    // Fixed sizes keep the expected corners constant: the third one, 205 by 234, puts its window
    // at left 640 - 205 = 435 and top 480 - 234 = 246, as [SevSeg] in the expected file has it.
    // The order matters, because Place uses the id's number as the index.
    return SettingsDefaults({kResizableDeviceSize, OuterSize{206, 228}, OuterSize{205, 234}, OuterSize{206, 247},
                             OuterSize{206, 300}, OuterSize{206, 229}});
}

WindowPlace& Place(SettingsValues& v, DeviceId id) { return v.devices[static_cast<size_t>(id)]; }
const WindowPlace& Place(const SettingsValues& v, DeviceId id) { return v.devices[static_cast<size_t>(id)]; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Gives each test an empty directory of its own, with path naming a settings file that does not
// exist yet. Tests that count the directory's entries rely on this, and the process id and test
// name in the directory's name keep test processes running side by side apart.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ferrule_settings_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "ferrule.INI";
    }
    void TearDown() override {
        std::error_code ec;
        // A test that stops while the directory is write-protected would otherwise leave files
        // that remove_all cannot delete. The error_code overloads keep a failed clean-up from
        // throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir, path;
};

// SimpleIni separates sections by two empty lines.
// Every section a new file has but the last one, the zoom, which follows the lab file when there is one.
const char* const kNewFileBeforeZoom = "[MainWindow]\nTop=0\nLeft=0\nWidth=640\nHeight=480\n\n\n"
                                       "[KeybWindow]\nTop=18\nLeft=204\nWidth=436\nHeight=66\n\n\n"
                                       "[RamHexWindow]\nnormalT=134\nnormalL=265\nnormalW=375\nnormalH=300\n"
                                       "sourceT=134\nsourceL=0\nsourceW=640\nsourceH=300\n\n\n"
                                       "[Vdu]\nTop=390\nLeft=440\nWidth=200\nHeight=90\n\n\n"
                                       "[TLight]\nTop=252\nLeft=434\n\n\n"
                                       "[SevSeg]\nTop=246\nLeft=435\n\n\n"
                                       "[Stepper]\nTop=233\nLeft=434\n\n\n"
                                       "[Maze]\nTop=180\nLeft=434\n\n\n"
                                       "[Heat]\nTop=251\nLeft=434\n\n\n"
                                       "[CPU_Clock]\nInterval=1000\n\n\n"
                                       "[HW_Timer]\nInterval=5000\n\n\n"
                                       "[OneWindowAtATime]\nShow=1\n\n\n"
                                       "[PrintPause]\nPause=0\n\n\n"
                                       "[Editor]\nLineNumbers=1\nSyntaxColouring=1\n";
// The Zoom section, and the Look section after it (the last one).
const char* const kZoomAt100 = "\n\n[Zoom]\nPercent=100\n\n\n[Look]\nTheme=Classic\n";
// The first part ends with one line break and the second starts with two, which together make the
// two empty lines between sections. Keeping the parts separate lets a test put the [Lab] section
// between them.
const std::string kNewFile = std::string(kNewFileBeforeZoom) + kZoomAt100;

} // namespace

TEST(Settings, DefaultsPutTheDeviceWindowsLowerRightCornerAt640By480) {
    const SettingsValues v = Defaults();
    // Outer sizes are width, height: the traffic lights 206 by 228, the maze 206 by 300.
    EXPECT_EQ(Place(v, DeviceId::TrafficLights).top, 480 - 228);
    EXPECT_EQ(Place(v, DeviceId::TrafficLights).left, 640 - 206);
    EXPECT_EQ(Place(v, DeviceId::Maze).top, 180);
    EXPECT_EQ(Place(v, DeviceId::Maze).left, 434);
    EXPECT_EQ(v.mainWindow.width, 640);
    EXPECT_EQ(v.keybWindow.left, 204);
    EXPECT_EQ(v.ramSource.width, 640);
    // The VDU is the one device whose size the file stores too; its default of 200 by 90 gives 480
    // - 90 = 390 and 640 - 200 = 440.
    EXPECT_EQ(Place(v, DeviceId::Vdu).top, 390);
    EXPECT_EQ(v.cpuInterval, 1000u);
    EXPECT_EQ(v.hwInterval, 5000u);
    EXPECT_TRUE(v.oneWindowAtATime);
    EXPECT_FALSE(v.printPause);
}

TEST(Settings, ReadingTakesEveryKeyAndCaseDoesNotMatter) {
    // The RAM window's eight keys get the numbers 1 to 8, so a value stored in the wrong field is
    // seen at once. The text also leaves out whole sections, to be filled from the second
    // argument.
    const std::string text =
        "[mainwindow]\ntop=11\nLEFT=-12\nWidth=800\nHeight=600\n"
        "[RAMHEXWINDOW]\nNormalT=1\nnormall=2\nnormalW=3\nnormalH=4\nSOURCET=5\nsourceL=6\nsourceW=7\nsourceH=8\n"
        "[heat]\nTop=9\nLeft=10\n[cpu_clock]\ninterval=64\n[Hw_Timer]\nInterval=1500\n"
        "[onewindowatatime]\nshow=0\n[PRINTPAUSE]\npause=7\n";
    const SettingsValues v = ReadSettingsText(text, Defaults());
    EXPECT_EQ(v.mainWindow.top, 11);
    EXPECT_EQ(v.mainWindow.left, -12);
    EXPECT_EQ(v.mainWindow.width, 800);
    EXPECT_EQ(v.ramNormal.top, 1);
    EXPECT_EQ(v.ramNormal.left, 2);
    EXPECT_EQ(v.ramNormal.height, 4);
    EXPECT_EQ(v.ramSource.top, 5);
    EXPECT_EQ(v.ramSource.height, 8);
    EXPECT_EQ(Place(v, DeviceId::Heater).top, 9);
    EXPECT_EQ(Place(v, DeviceId::Heater).left, 10);
    EXPECT_EQ(v.cpuInterval, 64u);
    EXPECT_EQ(v.hwInterval, 1500u);
    EXPECT_FALSE(v.oneWindowAtATime);
    EXPECT_TRUE(v.printPause); // any number but 0 is true
    // Keys not in the text keep their defaults.
    EXPECT_EQ(v.keybWindow.top, 18);
    EXPECT_EQ(Place(v, DeviceId::TrafficLights).top, 252);
}

// One text with the two results it must give: a position is taken as a signed 16-bit number, an
// interval as an unsigned one. The defaults differ, 0 and 5000, so the interval tells text that is
// refused from text that reads as 0.
struct ValueCase {
    const char* value;
    int position;      // as read for MainWindow Top (default 0)
    unsigned interval; // as read for HW_Timer Interval (default 5000)
};
// Named by the value, so that the tests' names stay the same from build to build.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class SettingsValueForms : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SettingsValueForms, WholeNumbersOnlyAs16BitQuantities) {
    const ValueCase c = GetParam();
    const std::string text = std::string("[MainWindow]\nTop=") + c.value + "\n[HW_Timer]\nInterval=" + c.value + "\n";
    const SettingsValues v = ReadSettingsText(text, Defaults());
    EXPECT_EQ(v.mainWindow.top, c.position) << c.value;
    EXPECT_EQ(v.hwInterval, c.interval) << c.value;
}

// Numbers beyond 16 bits keep their low 16: 70000 - 65536 = 4464, and 65536 gives the interval 0,
// not its default. 32768 sets the sign bit and so is -32768 as a position. Wrapping has its limit,
// though: 99999999999 is refused like text that is no whole number, and both keys fall back to
// their defaults.
INSTANTIATE_TEST_SUITE_P(Values, SettingsValueForms,
                         ::testing::Values(ValueCase{"250", 250, 250}, ValueCase{"  42  ", 42, 42},
                                           ValueCase{"+7", 7, 7}, ValueCase{"-1", -1, 65535},
                                           ValueCase{"65535", -1, 65535}, ValueCase{"32768", -32768, 32768},
                                           ValueCase{"65536", 0, 0}, ValueCase{"70000", 4464, 4464},
                                           ValueCase{"abc", 0, 5000}, ValueCase{"12px", 0, 5000},
                                           ValueCase{"0x10", 0, 5000}, ValueCase{"", 0, 5000}, ValueCase{"-", 0, 5000},
                                           ValueCase{"1.5", 0, 5000}, ValueCase{"99999999999", 0, 5000}));

struct CpuIntervalCase {
    const char* value;
    unsigned interval; // as read for CPU_Clock Interval (default 1000)
};
// GoogleTest finds this function by the argument's type, so it has to stay in the struct's
// namespace. Without it the struct would be printed as raw bytes, the pointer's among them.
void PrintTo(const CpuIntervalCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class CpuIntervalRange : public ::testing::TestWithParam<CpuIntervalCase> {};

// Outside 2..4096 the clock would stop (0) or tick about once a minute (-1, read as 65535).
TEST_P(CpuIntervalRange, ClampedInto2To4096WhenRead) {
    const CpuIntervalCase c = GetParam();
    const SettingsValues v = ReadSettingsText(std::string("[CPU_Clock]\nInterval=") + c.value + "\n", Defaults());
    EXPECT_EQ(v.cpuInterval, c.interval) << c.value;
}

// The 16-bit reading comes before the clamp: 65536 becomes 0 and is raised to 2, while -1 becomes
// 65535 and is lowered to 4096. Text that is no number skips both and gives the default 1000.
INSTANTIATE_TEST_SUITE_P(Values, CpuIntervalRange,
                         ::testing::Values(CpuIntervalCase{"-1", 4096}, CpuIntervalCase{"0", 2},
                                           CpuIntervalCase{"1", 2}, CpuIntervalCase{"2", 2},
                                           CpuIntervalCase{"250", 250}, CpuIntervalCase{"4096", 4096},
                                           CpuIntervalCase{"4097", 4096}, CpuIntervalCase{"5000", 4096},
                                           CpuIntervalCase{"65536", 2}, CpuIntervalCase{"fast", 1000}));

struct ZoomCase {
    const char* value;
    int percent; // as read for Zoom Percent (default 100)
};
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class ZoomPercentRange : public ::testing::TestWithParam<ZoomCase> {};

// 100 to 300 in steps of 25; a number between steps reads as the nearest one, one outside the range as
// its end (also a number whose low 16 bits would be 300); what is no whole number reads as 100.
TEST_P(ZoomPercentRange, StepsOf25From100To300) {
    const ZoomCase c = GetParam();
    EXPECT_EQ(ReadSettingsText(std::string("[zoom]\npercent=") + c.value + "\n", Defaults()).zoomPercent, c.percent)
        << c.value;
}

// Halfway between two steps is 12.5, so 137, which is 12 above 125, goes down, while 138, which is
// 12 below 150, goes up. Unlike the intervals, a negative keeps its sign: -200 ends at 100, where
// its unsigned 16-bit reading, 65336, would end at 300. An exponent is not accepted, so 2e2 is 100
// and not 200.
INSTANTIATE_TEST_SUITE_P(Values, ZoomPercentRange,
                         ::testing::Values(ZoomCase{"100", 100}, ZoomCase{"125", 125}, ZoomCase{"275", 275},
                                           ZoomCase{"300", 300}, ZoomCase{"90", 100}, ZoomCase{"75", 100},
                                           ZoomCase{"130", 125}, ZoomCase{"137", 125}, ZoomCase{"138", 150},
                                           ZoomCase{"112", 100}, ZoomCase{"113", 125}, ZoomCase{"299", 300},
                                           ZoomCase{"325", 300}, ZoomCase{"350", 300}, ZoomCase{"0", 100},
                                           ZoomCase{"-200", 100}, ZoomCase{"65836", 300}, ZoomCase{"2e2", 100},
                                           ZoomCase{"", 100}));

// The editor's two looks, each 1 or 0, both on by default; like every flag, any number but 0 is on.
TEST(Settings, EditorLooks) {
    EXPECT_TRUE(Defaults().lineNumbers);
    EXPECT_TRUE(Defaults().syntaxColouring);
    // The last two rows cover text that must not switch anything off: x is no number, so the
    // default stays, and a LineNumbers key under [PrintPause] is ignored because it belongs under
    // [Editor].
    const struct {
        const char* text;
        bool lineNumbers, syntaxColouring;
    } cases[] = {{"[Editor]\nLineNumbers=0\nSyntaxColouring=1\n", false, true},
                 {"[editor]\nlinenumbers=1\nsyntaxcolouring=0\n", true, false},
                 {"[Editor]\nLineNumbers=x\nSyntaxColouring=2\n", true, true},
                 {"[PrintPause]\nLineNumbers=0\n", true, true}};
    for (const auto& c : cases) {
        const SettingsValues v = ReadSettingsText(c.text, Defaults());
        EXPECT_EQ(v.lineNumbers, c.lineNumbers) << c.text;
        EXPECT_EQ(v.syntaxColouring, c.syntaxColouring) << c.text;
    }
}

TEST(Settings, GarbageGivesTheDefaults) {
    const std::string garbage("\xEF\xBB\xBF[\0\xff\n=\n[[MainWindow]]\nTop\n;Top=5\n\x01\x02=3", 28);
    const SettingsValues v = ReadSettingsText(garbage, Defaults());
    EXPECT_EQ(v.mainWindow.top, 0);
    EXPECT_EQ(v.hwInterval, 5000u);
    EXPECT_TRUE(v.oneWindowAtATime);
}

TEST_F(SettingsFile, MissingFileGivesDefaultsAndANewFileHasEveryKeyInOrder) {
    const SettingsValues v = ReadSettingsFile(path.string(), Defaults());
    EXPECT_EQ(v.hwInterval, 5000u);
    EXPECT_EQ(Place(v, DeviceId::TrafficLights).left, 434);
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    EXPECT_EQ(ReadAll(path), kNewFile);
}

TEST_F(SettingsFile, RoundTripOfEveryValue) {
    SettingsValues v = Defaults();
    // Each value compared after the reading was set to something other than its default, so a key
    // that is not written or not read cannot pass unnoticed. The members are in the order top,
    // left, width, height.
    v.mainWindow = {-5, 7, 1024, 768};
    v.keybWindow = {1, 2, 3, 4};
    v.ramNormal = {10, 20, 30, 40};
    v.ramSource = {50, 60, 70, 80};
    Place(v, DeviceId::Vdu) = {90, 100, 110, 120};
    Place(v, DeviceId::TrafficLights) = {11, 12, 0, 0};
    Place(v, DeviceId::SevenSegment) = {13, 14, 0, 0};
    Place(v, DeviceId::Stepper) = {15, 16, 0, 0};
    Place(v, DeviceId::Maze) = {17, 18, 0, 0};
    Place(v, DeviceId::Heater) = {19, 20, 0, 0};
    v.cpuInterval = 2;
    v.hwInterval = 10000;
    v.oneWindowAtATime = false;
    v.printPause = true;
    v.lineNumbers = false;
    v.syntaxColouring = false;
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    const SettingsValues r = ReadSettingsFile(path.string(), Defaults());
    auto same = [](const WindowPlace& a, const WindowPlace& b) {
        return a.top == b.top && a.left == b.left && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(r.mainWindow, v.mainWindow));
    EXPECT_TRUE(same(r.keybWindow, v.keybWindow));
    EXPECT_TRUE(same(r.ramNormal, v.ramNormal));
    EXPECT_TRUE(same(r.ramSource, v.ramSource));
    EXPECT_TRUE(same(Place(r, DeviceId::Vdu), Place(v, DeviceId::Vdu)));
    // For these devices the file has only Top and Left, so comparing width and height would
    // compare numbers that were never stored.
    for (DeviceId id :
         {DeviceId::TrafficLights, DeviceId::SevenSegment, DeviceId::Stepper, DeviceId::Maze, DeviceId::Heater}) {
        EXPECT_EQ(Place(r, id).top, Place(v, id).top) << static_cast<int>(id);
        EXPECT_EQ(Place(r, id).left, Place(v, id).left) << static_cast<int>(id);
    }
    EXPECT_EQ(r.cpuInterval, 2u);
    EXPECT_EQ(r.hwInterval, 10000u);
    EXPECT_FALSE(r.oneWindowAtATime);
    EXPECT_TRUE(r.printPause);
    EXPECT_FALSE(r.lineNumbers);
    EXPECT_FALSE(r.syntaxColouring);
    EXPECT_NE(ReadAll(path).find("[Editor]\nLineNumbers=0\nSyntaxColouring=0\n"), std::string::npos);
}

TEST_F(SettingsFile, LastLabFileIsALabSectionAfterAllOthers) {
    SettingsValues v = Defaults();
    v.lastLabFile = "/home/teacher/labs/count to ten.toml";
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    // [Lab] comes after [Editor] but before [Zoom] and [Look]. It depends on a path being set,
    // since the file written from the defaults has no such section.
    EXPECT_EQ(ReadAll(path), std::string(kNewFileBeforeZoom) +
                                 "\n\n[Lab]\nLastFile=/home/teacher/labs/count to ten.toml\n" + kZoomAt100);
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).lastLabFile, v.lastLabFile);
    EXPECT_EQ(ReadSettingsText("[lab]\nlastfile=/x.toml\n", Defaults()).lastLabFile, "/x.toml");
    EXPECT_EQ(ReadSettingsText("[MainWindow]\nTop=1\n", Defaults()).lastLabFile, "");

    // A path with a line break would break the file: the one written before stays.
    v.lastLabFile = "/tmp/evil\n[MainWindow]\nTop=99.toml";
    // The write still reports Ok, so its result does not tell the caller that the path was passed
    // over.
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    const SettingsValues r = ReadSettingsFile(path.string(), Defaults());
    EXPECT_EQ(r.lastLabFile, "/home/teacher/labs/count to ten.toml");
    EXPECT_EQ(r.mainWindow.top, 0);
}

TEST_F(SettingsFile, ZoomIsTheLastSectionBeforeTheLook) {
    SettingsValues v = Defaults();
    v.zoomPercent = 200;
    v.lastLabFile = "/labs/one.toml";
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    EXPECT_EQ(ReadAll(path),
              std::string(kNewFileBeforeZoom) +
                  "\n\n[Lab]\nLastFile=/labs/one.toml\n\n\n[Zoom]\nPercent=200\n\n\n[Look]\nTheme=Classic\n");
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).zoomPercent, 200);
    // Back at 100%, the file is updated in place, so that 200% is not read again.
    v.zoomPercent = 100;
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    EXPECT_EQ(ReadAll(path), std::string(kNewFileBeforeZoom) + "\n\n[Lab]\nLastFile=/labs/one.toml\n" + kZoomAt100);
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).zoomPercent, 100);
}

TEST_F(SettingsFile, ThemeIsOneOfThreeNamesAndKeepsItsPlaceAfterTheZoom) {
    // Theme values are matched exactly, unlike section and key names: dark, an empty value and a
    // name with a space in it all read as Classic.
    const struct {
        const char* written;
        const char* read;
    } cases[] = {{"Classic", "Classic"}, {"Dark", "Dark"}, {"HighContrast", "HighContrast"},
                 {"dark", "Classic"},    {"", "Classic"},  {"High Contrast", "Classic"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadSettingsText(std::string("[Look]\nTheme=") + c.written + "\n", Defaults()).theme, c.read)
            << c.written;
    // A file whose Look section came first keeps that order; a new value is written in place.
    WriteText(path, "[Look]\nTheme=Dark\n\n[Zoom]\nPercent=150\n");
    SettingsValues v = ReadSettingsFile(path.string(), Defaults());
    EXPECT_EQ(v.theme, "Dark");
    v.theme = "HighContrast";
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    const std::string text = ReadAll(path);
    // rfind from position 0 can match only at the very start, so a result of 0 means that the file
    // begins with [Look]. The search from 1 below passes over that first section and so would find
    // a duplicate.
    EXPECT_EQ(text.rfind("[Look]\nTheme=HighContrast\n", 0), 0u) << text;
    EXPECT_EQ(text.find("[Look]", 1), std::string::npos);
}

TEST_F(SettingsFile, OtherSectionsKeysAndCommentsStayAndKeysInAnotherCaseAreUpdatedInPlace) {
    WriteText(path, "; kept comment\n\n[Teacher]\nName=Smith\n\n[hw_timer]\nINTERVAL=3000\nExtra=yes\n");
    SettingsValues v = Defaults();
    v.hwInterval = 7000;
    // The file lacks most of the known sections, so this write has to update one key in place and
    // add the rest; [MainWindow] must come after the section that was there first.
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("; kept comment"), std::string::npos) << text;
    EXPECT_NE(text.find("[Teacher]\nName=Smith\n"), std::string::npos) << text;
    // The existing section and key keep their spelling and place; the value changes; nothing doubles.
    EXPECT_NE(text.find("[hw_timer]\nINTERVAL=7000\nExtra=yes\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[HW_Timer]"), std::string::npos) << text;
    EXPECT_EQ(text.find("Interval=5000"), std::string::npos) << text;
    EXPECT_LT(text.find("[Teacher]"), text.find("[MainWindow]"));
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).hwInterval, 7000u);
    // A second write changes nothing more.
    ASSERT_EQ(WriteSettingsFile(path.string(), v), WriteResult::Ok);
    // Byte for byte equality matters here: if blank lines or keys were added on each write, the
    // file would grow every time the settings are saved.
    EXPECT_EQ(ReadAll(path), text);
}

TEST_F(SettingsFile, ReadOnlyFileIsNotTouched) {
    const std::string old = "[HW_Timer]\nInterval=3000\n";
    WriteText(path, old);
    // The directory stays writable here, so a new file could still be renamed over this one.
    // ReadOnly therefore has to come from the file's own permissions, and a caller can tell it
    // from Failed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    SettingsValues v = Defaults();
    v.hwInterval = 9000;
    EXPECT_EQ(WriteSettingsFile(path.string(), v), WriteResult::ReadOnly);
    EXPECT_EQ(ReadAll(path), old);
    // Every attempt gives the same answer.
    EXPECT_EQ(WriteSettingsFile(path.string(), v), WriteResult::ReadOnly);
    EXPECT_EQ(SettingsErrorText("FERRULE.INI"), "FERRULE.INI could not be updated.  It may be read only.");
}

TEST_F(SettingsFile, DirectoryThatRefusesTheWriteFailsAndLeavesTheFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
    const std::string old = "[HW_Timer]\nInterval=3000\n";
    WriteText(path, old);
    // Without write permission the directory takes no new or renamed entries, though the file
    // itself could still be overwritten. Failed together with the old text shows that the writer
    // does not fall back to writing into the file directly, which could leave it half written.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WriteSettingsFile(path.string(), Defaults()), WriteResult::Failed);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(SettingsFile, PathThatCannotBeCreatedFails) {
    // The writer does not create the missing folder; the caller has to name a directory that
    // exists.
    EXPECT_EQ(WriteSettingsFile((dir / "missing" / "ferrule.INI").string(), Defaults()), WriteResult::Failed);
}

TEST_F(SettingsFile, WritingLeavesNoTemporaryFileAndKeepsThePermissions) {
    WriteText(path, "[X]\na=1\n");
    // A newly created file commonly has mode 644 or 600. This one gets 640, so finding 640
    // afterwards shows that the write kept the mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteSettingsFile(path.string(), Defaults()), WriteResult::Ok);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Settings, HardwareTimerCaptionAndButtons) {
    EXPECT_EQ(HardwareTimerCaption(5000), "Hardware Timer Interval = 5 Seconds");
    EXPECT_EQ(HardwareTimerCaption(1500), "Hardware Timer Interval = 1 Seconds");
    EXPECT_EQ(HardwareTimerCaption(0), "Hardware Timer Interval = 0 Seconds");
    // Reducing takes off 1000 unless that would go below 1000, so 1500 stays as it is while 2000
    // becomes 1000. At 0 the same rule keeps the unsigned subtraction from wrapping round to a
    // huge number.
    EXPECT_EQ(ReduceInterval(1500), 1500u);
    EXPECT_EQ(IncreaseInterval(1500), 2500u);
    EXPECT_EQ(HardwareTimerCaption(IncreaseInterval(1500)), "Hardware Timer Interval = 2 Seconds");
    EXPECT_EQ(IncreaseInterval(10000), 10000u);
    EXPECT_EQ(IncreaseInterval(9000), 10000u);
    EXPECT_EQ(ReduceInterval(1000), 1000u);
    EXPECT_EQ(ReduceInterval(2000), 1000u);
    EXPECT_EQ(IncreaseInterval(0), 1000u);
    EXPECT_EQ(ReduceInterval(0), 0u);
    // Reducing does not pull a value down to the 10000 at which increasing stops: a larger one
    // comes down by a single step, 65535 - 1000 = 64535.
    EXPECT_EQ(ReduceInterval(65535), 64535u);
}

TEST(Settings, IniFileNameIsTheExecutablesNameWithIniInTheCurrentDirectory) {
    EXPECT_EQ(IniFileNameFor("/opt/lab/bin/ferrule"), "ferrule.INI");
    EXPECT_EQ(IniFileNameFor("/opt/x/Ferrule.exe"), "Ferrule.INI");
    EXPECT_EQ(IniFileNameFor("ferrule"), "ferrule.INI");
}

// Up to 1 MiB a file is read; one byte more and it is neither read nor rewritten. The large file is
// sparse, so the test writes almost nothing.
TEST_F(SettingsFile, FileOver1MiBIsNeitherReadNorWritten) {
    // An interval of 8 is in range and differs from the default 1000, so the value read tells
    // whether the file was used or passed over.
    const std::string head = "[CPU_Clock]\nInterval=8\n";
    WriteText(path, head);
    // Growing the file fills it with zero bytes, so the reader must also find the interval with a
    // long run of them after the text.
    fs::resize_file(path, kMaxSettingsFileBytes);
    EXPECT_FALSE(SettingsFileTooLarge(path.string()));
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).cpuInterval, 8u);

    fs::resize_file(path, kMaxSettingsFileBytes + 1);
    EXPECT_TRUE(SettingsFileTooLarge(path.string()));
    EXPECT_EQ(ReadSettingsFile(path.string(), Defaults()).cpuInterval, 1000u);
    SettingsValues v = Defaults();
    v.cpuInterval = 16;
    // TooLarge is kept apart from ReadOnly and Failed. The size and the first bytes are compared
    // afterwards, as a writer starting from the defaults would have replaced the file with a far
    // shorter one.
    EXPECT_EQ(WriteSettingsFile(path.string(), v), WriteResult::TooLarge);
    EXPECT_EQ(fs::file_size(path), kMaxSettingsFileBytes + 1);
    EXPECT_EQ(ReadAll(path).substr(0, head.size()), head);

    EXPECT_FALSE(SettingsFileTooLarge((dir / "missing.INI").string()));
    EXPECT_FALSE(SettingsFileTooLarge(dir.string())); // a folder is no settings file
    EXPECT_EQ(SettingsTooLargeText("ferrule.INI"),
              "The settings file ferrule.INI is larger than 1 MB and was not "
              "read. The default settings are used, and the file is left as it is.");
}

// Only ".ferrule.INI." and six letters or digits, a regular file written before the run began, goes.
TEST_F(SettingsFile, StrayTemporaryFilesOfEarlierRunsAreRemoved) {
    const auto startedAt = fs::file_time_type::clock::now();
    const auto earlier = startedAt - std::chrono::hours(1);
    const std::vector<std::string> strays{".ferrule.INI.aB3xY9", ".ferrule.INI.000000"};
    // Each name breaks the pattern in one way: five characters, seven, a hyphen among them, no
    // leading dot, another file's name, no ending at all, a character after the six, and the
    // settings file itself.
    const std::vector<std::string> kept{".ferrule.INI.aB3xY",   ".ferrule.INI.aB3xY90", ".ferrule.INI.aB3-Y9",
                                        "ferrule.INI.aB3xY9",   ".other.INI.aB3xY9",    ".ferrule.INI",
                                        ".ferrule.INI.aB3xY9~", "ferrule.INI"};
    for (const auto& name : strays) WriteText(dir / name, "x");
    for (const auto& name : kept) WriteText(dir / name, "x");
    // Every file so far is made an hour old, so the names in kept survive by their form and not by
    // their age. This has to run before the next file is written, which must look new.
    for (const auto& entry : fs::directory_iterator(dir)) fs::last_write_time(entry.path(), earlier);
    WriteText(dir / ".ferrule.INI.n0wn0w", "being written by another instance");
    // The name fits the pattern, so the write time alone protects this file.
    fs::last_write_time(dir / ".ferrule.INI.n0wn0w", startedAt + std::chrono::seconds(1));
    fs::create_directory(dir / ".ferrule.INI.folder");

    EXPECT_EQ(RemoveStraySettingsTemporaries(path.string(), startedAt), 2);
    for (const auto& name : strays) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / ".ferrule.INI.n0wn0w"));
    EXPECT_TRUE(fs::is_directory(dir / ".ferrule.INI.folder"));
    // A folder that does not exist is no error, just nothing to remove.
    EXPECT_EQ(RemoveStraySettingsTemporaries((dir / "missing" / "ferrule.INI").string(), startedAt), 0);
}
