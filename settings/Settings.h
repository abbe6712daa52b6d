#pragma once
// The settings file: window places, the two timer intervals, the options, the editor's looks, the
// last lab file and the zoom, in INI format.
// Reading and writing go through SimpleIni, which keeps other sections and keys as they are.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "devices/DeviceModels.h"

namespace ferrule {

struct WindowPlace {
    int top = 0, left = 0, width = 0, height = 0;
};

struct SettingsValues {
    WindowPlace mainWindow{0, 0, 640, 480};
    WindowPlace keybWindow{18, 204, 436, 66};
    WindowPlace ramNormal{134, 265, 375, 300};
    WindowPlace ramSource{134, 0, 640, 300};
    // The device windows, by DeviceId, in the sections the model table names: Top and Left, and
    // Width and Height for a window the table says keeps its size. SettingsDefaults puts each
    // window's lower right corner at (640, 480).
    std::array<WindowPlace, kDeviceCount> devices{};
    unsigned cpuInterval = 1000; // CPU_Clock Interval, ms, within kMinCpuInterval..kMaxCpuInterval
    unsigned hwInterval = 5000;  // HW_Timer Interval, ms
    bool oneWindowAtATime = true;
    bool printPause = false;
    bool lineNumbers = true;     // Editor LineNumbers: the source editor's gutter shows line numbers
    bool syntaxColouring = true; // Editor SyntaxColouring: the source is coloured by its pieces
    std::string lastLabFile;     // Lab LastFile: the absolute path of the lab file opened last; empty for none
    // Zoom Percent: the zoom of every window. Sizes above are kept at 100% (a window's size shown
    // divided by the zoom), so that a file written at one zoom reads the same at another.
    int zoomPercent = 100;
    // Look Theme: "Classic", "Dark" or "HighContrast"; any other name reads as Classic.
    std::string theme = "Classic";
};

// The zoom's range and step, in percent.
inline constexpr int kMinZoomPercent = 100;
inline constexpr int kMaxZoomPercent = 300;
inline constexpr int kZoomStepPercent = 25;
// 100 to 300 in steps of 25.
[[nodiscard]] constexpr bool IsZoomPercent(long long percent) {
    return percent >= kMinZoomPercent && percent <= kMaxZoomPercent && percent % kZoomStepPercent == 0;
}
// A percent written by hand: the nearest step, within 100..300 (137 gives 125, 350 gives 300).
[[nodiscard]] constexpr int SnapZoomPercent(long long percent) {
    if (percent <= kMinZoomPercent) return kMinZoomPercent;
    if (percent >= kMaxZoomPercent) return kMaxZoomPercent;
    return static_cast<int>((percent + kZoomStepPercent / 2) / kZoomStepPercent * kZoomStepPercent);
}

struct OuterSize {
    int width = 0, height = 0;
};

// The CPU clock's range, which Slow and Fast keep to; an interval read from the file is clamped into
// it, since 0 would stop the clock and -1 (read as 65535) would make Run look dead.
inline constexpr unsigned kMinCpuInterval = 2;
inline constexpr unsigned kMaxCpuInterval = 4096;
[[nodiscard]] unsigned ClampCpuInterval(unsigned ms);

// The outer size a resizable device window starts with (the VDU's 200 by 90).
inline constexpr OuterSize kResizableDeviceSize{200, 90};

// Defaults for every key; the device windows' defaults from their outer sizes, by DeviceId.
SettingsValues SettingsDefaults(const std::array<OuterSize, kDeviceCount>& deviceSizes);

// Reads settings text (the file's content); every missing or non-numeric value gives its default,
// and the CPU clock interval is clamped into its range. Section and key names compare without regard
// to case.
SettingsValues ReadSettingsText(std::string_view text, const SettingsValues& defaults);
// A settings file larger than this is never read, neither at start-up nor to keep its other keys
// when writing: a huge file would cost gigabytes and seconds for a few lines of settings.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{1} << 20;
// True when the path names a regular file larger than kMaxSettingsFileBytes.
[[nodiscard]] bool SettingsFileTooLarge(const std::string& path);

// Reads the file; a missing, unreadable or too large file gives the defaults.
SettingsValues ReadSettingsFile(const std::string& path, const SettingsValues& defaults);

enum class WriteResult { Ok, ReadOnly, TooLarge, Failed };
// Writes every key, in the fixed order, keeping other sections and keys of an existing file. The file
// is replaced atomically, so a crash never leaves it half written. A read-only or too large file is
// not touched.
WriteResult WriteSettingsFile(const std::string& path, const SettingsValues& values);

// Removes the temporary files that a write of the settings file at `path` left behind when the
// program was killed during it: files beside it named "." + its name + "." + six letters or digits,
// last written before `startedAt` (the present run's start, so that the temporary file of another
// instance writing just now stays). Returns how many were removed.
int RemoveStraySettingsTemporaries(const std::string& path, std::filesystem::file_time_type startedAt);

// "Hardware Timer Interval = N Seconds"
std::string HardwareTimerCaption(unsigned intervalMs);
unsigned ReduceInterval(unsigned ms);   // -1000 when at least 2000
unsigned IncreaseInterval(unsigned ms); // +1000 when at most 9000

// The settings file's name for an executable: its file name without the directory, the extension
// replaced by ".INI" ("/usr/bin/ferrule" gives "ferrule.INI").
std::string IniFileNameFor(const std::string& executablePath);
// The error box text when the file cannot be written: iniFileName + " could not be updated.  It may be read only."
std::string SettingsErrorText(const std::string& iniFileName);
// The box text at start-up when the file is too large to be read.
std::string SettingsTooLargeText(const std::string& iniFileName);

} // namespace ferrule
