// The settings file, read and written through SimpleIni's case-insensitive store (CSimpleIniA:
// section and key names compare with A..Z folded to a..z; CSimpleIniCaseA would compare them exactly).
// This file uses the standard library only (no Qt), so the reader can be fuzzed on its own.

#include "settings/Settings.h"

// Bytes are kept as they are: no UTF-8 conversion, so no conversion library is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION // the template bodies are compiled here; no library to link
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/WholeFile.h"

namespace ferrule {

namespace {

namespace fs = std::filesystem;

// A value read from the file: whole decimal numbers only, with an optional sign. Anything else (an
// empty value, "12px", "0x10", a number beyond 32 bits) counts as missing.
bool ParseWholeNumber(const char* text, long long& out) {
    if (text == nullptr) return false;
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (*p < '0' || *p > '9') return false;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 0x7FFFFFFFLL + 1) return false;
    }
    if (*p != '\0') return false;
    v = negative ? -v : v;
    if (v < -0x80000000LL || v > 0x7FFFFFFFLL) return false;
    out = v;
    return true;
}

// Positions and sizes are signed 16-bit quantities: the low 16 bits of the number.
int ReadPosition(const CSimpleIniA& ini, const char* section, const char* key, int def) {
    long long v = 0;
    if (!ParseWholeNumber(ini.GetValue(section, key, nullptr), v)) return def;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

// Timer intervals are unsigned 16-bit milliseconds.
unsigned ReadInterval(const CSimpleIniA& ini, const char* section, const char* key, unsigned def) {
    long long v = 0;
    if (!ParseWholeNumber(ini.GetValue(section, key, nullptr), v)) return def;
    return static_cast<unsigned>(static_cast<unsigned long long>(v) & 0xFFFFu);
}

// The zoom in percent: the whole number as written, without 16-bit wrapping, at its nearest step.
int ReadZoom(const CSimpleIniA& ini) {
    long long v = 0;
    if (!ParseWholeNumber(ini.GetValue("Zoom", "Percent", nullptr), v)) return kMinZoomPercent;
    return SnapZoomPercent(v);
}

bool ReadFlag(const CSimpleIniA& ini, const char* section, const char* key, bool def) {
    long long v = 0;
    if (!ParseWholeNumber(ini.GetValue(section, key, nullptr), v)) return def;
    return v != 0;
}

void ReadPlace(const CSimpleIniA& ini, const char* section, const char* const keys[4], WindowPlace& place) {
    place.top = ReadPosition(ini, section, keys[0], place.top);
    place.left = ReadPosition(ini, section, keys[1], place.left);
    place.width = ReadPosition(ini, section, keys[2], place.width);
    place.height = ReadPosition(ini, section, keys[3], place.height);
}

void ReadTopLeft(const CSimpleIniA& ini, const char* section, WindowPlace& place) {
    place.top = ReadPosition(ini, section, "Top", place.top);
    place.left = ReadPosition(ini, section, "Left", place.left);
}

constexpr const char* kPlaceKeys[4] = {"Top", "Left", "Width", "Height"};
constexpr const char* kNormalKeys[4] = {"normalT", "normalL", "normalW", "normalH"};
constexpr const char* kSourceKeys[4] = {"sourceT", "sourceL", "sourceW", "sourceH"};

SettingsValues ReadFrom(const CSimpleIniA& ini, const SettingsValues& defaults) {
    SettingsValues v = defaults;
    ReadPlace(ini, "MainWindow", kPlaceKeys, v.mainWindow);
    ReadPlace(ini, "KeybWindow", kPlaceKeys, v.keybWindow);
    ReadPlace(ini, "RamHexWindow", kNormalKeys, v.ramNormal);
    ReadPlace(ini, "RamHexWindow", kSourceKeys, v.ramSource);
    for (const DeviceModelRow& row : kDeviceModels) {
        WindowPlace& place = v.devices[static_cast<size_t>(row.id)];
        if (row.settingsWithSize)
            ReadPlace(ini, row.settingsSection, kPlaceKeys, place);
        else
            ReadTopLeft(ini, row.settingsSection, place);
    }
    v.cpuInterval = ClampCpuInterval(ReadInterval(ini, "CPU_Clock", "Interval", defaults.cpuInterval));
    v.oneWindowAtATime = ReadFlag(ini, "OneWindowAtATime", "Show", defaults.oneWindowAtATime);
    v.printPause = ReadFlag(ini, "PrintPause", "Pause", defaults.printPause);
    v.hwInterval = ReadInterval(ini, "HW_Timer", "Interval", defaults.hwInterval);
    v.lineNumbers = ReadFlag(ini, "Editor", "LineNumbers", defaults.lineNumbers);
    v.syntaxColouring = ReadFlag(ini, "Editor", "SyntaxColouring", defaults.syntaxColouring);
    v.lastLabFile = ini.GetValue("Lab", "LastFile", defaults.lastLabFile.c_str());
    v.zoomPercent = ReadZoom(ini);
    const std::string theme = ini.GetValue("Look", "Theme", "");
    v.theme = theme == "Dark" || theme == "HighContrast" ? theme : "Classic";
    return v;
}

bool Set(CSimpleIniA& ini, const char* section, const char* key, long value) {
    return ini.SetLongValue(section, key, value) >= 0;
}

bool WritePlace(CSimpleIniA& ini, const char* section, const char* const keys[4], const WindowPlace& p) {
    return Set(ini, section, keys[0], p.top) && Set(ini, section, keys[1], p.left) &&
           Set(ini, section, keys[2], p.width) && Set(ini, section, keys[3], p.height);
}

bool WriteTopLeft(CSimpleIniA& ini, const char* section, const WindowPlace& p) {
    return Set(ini, section, "Top", p.top) && Set(ini, section, "Left", p.left);
}

// Every key in the file's order; a new file gets its sections in this order too, since SimpleIni
// keeps the order of insertion. Keys that already exist (in any case) are updated where they stand.
bool WriteDevices(CSimpleIniA& ini, const SettingsValues& v) {
    for (const DeviceModelRow& row : kDeviceModels) {
        const WindowPlace& place = v.devices[static_cast<size_t>(row.id)];
        const bool ok = row.settingsWithSize ? WritePlace(ini, row.settingsSection, kPlaceKeys, place)
                                             : WriteTopLeft(ini, row.settingsSection, place);
        if (!ok) return false;
    }
    return true;
}

// The Lab section only once a lab file has been opened, after every other section. A path that
// holds a line break cannot stand on one line of the file, and is not written.
bool WriteLab(CSimpleIniA& ini, const SettingsValues& v) {
    const std::string& path = v.lastLabFile;
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return true;
    return ini.SetValue("Lab", "LastFile", path.c_str()) >= 0;
}

// The Zoom section last, after the sections every file has.
bool WriteZoom(CSimpleIniA& ini, const SettingsValues& v) { return Set(ini, "Zoom", "Percent", v.zoomPercent); }

// The Look section after the Zoom section.
bool WriteLook(CSimpleIniA& ini, const SettingsValues& v) {
    return ini.SetValue("Look", "Theme", v.theme.c_str()) >= 0;
}

bool WriteAll(CSimpleIniA& ini, const SettingsValues& v) {
    return WritePlace(ini, "MainWindow", kPlaceKeys, v.mainWindow) &&
           WritePlace(ini, "KeybWindow", kPlaceKeys, v.keybWindow) &&
           WritePlace(ini, "RamHexWindow", kNormalKeys, v.ramNormal) &&
           WritePlace(ini, "RamHexWindow", kSourceKeys, v.ramSource) && WriteDevices(ini, v) &&
           Set(ini, "CPU_Clock", "Interval", static_cast<long>(v.cpuInterval)) &&
           Set(ini, "HW_Timer", "Interval", static_cast<long>(v.hwInterval)) &&
           Set(ini, "OneWindowAtATime", "Show", v.oneWindowAtATime ? 1 : 0) &&
           Set(ini, "PrintPause", "Pause", v.printPause ? 1 : 0) &&
           Set(ini, "Editor", "LineNumbers", v.lineNumbers ? 1 : 0) &&
           Set(ini, "Editor", "SyntaxColouring", v.syntaxColouring ? 1 : 0) && WriteLab(ini, v) && WriteZoom(ini, v) &&
           WriteLook(ini, v);
}

// Only a regular file is read: a folder holds no settings, and opening a FIFO or a device of that
// name would wait for a writer or never reach its end.
bool ReadSettingsBytes(const std::string& path, std::string& out) {
    if (SettingsFileTooLarge(path)) return false;
    FileRead read = ReadWholeFile(path, {.limit = static_cast<size_t>(kMaxSettingsFileBytes)});
    if (!read.ok || read.cut()) return false;
    out = std::move(read.bytes);
    return true;
}

// A file counts as read-only when nobody may write it by its permission bits (the read-only
// attribute); the check does not depend on who runs the program.
bool IsReadOnlyFile(const fs::path& path) {
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) return false;
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (st.permissions() & writable) == fs::perms::none;
}

bool WriteAllBytes(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes data into a new file beside target and renames it over target: a crash leaves either
// the old file or the new one, never half of one.
bool ReplaceFile(const fs::path& target, const std::string& data, mode_t mode) {
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (target.parent_path().empty()) temp = "." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAllBytes(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace

unsigned ClampCpuInterval(unsigned ms) { return std::clamp(ms, kMinCpuInterval, kMaxCpuInterval); }

SettingsValues SettingsDefaults(const std::array<OuterSize, kDeviceCount>& deviceSizes) {
    SettingsValues v;
    // The device windows start with their lower right corner at (640, 480).
    for (size_t i = 0; i < deviceSizes.size(); ++i) {
        const OuterSize s = deviceSizes[i];
        v.devices[i] = WindowPlace{480 - s.height, 640 - s.width, s.width, s.height};
    }
    return v;
}

bool SettingsFileTooLarge(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    return !ec && size > kMaxSettingsFileBytes;
}

SettingsValues ReadSettingsText(std::string_view text, const SettingsValues& defaults) {
    CSimpleIniA ini;
    if (ini.LoadData(text.data(), text.size()) < 0) return defaults;
    return ReadFrom(ini, defaults);
}

SettingsValues ReadSettingsFile(const std::string& path, const SettingsValues& defaults) {
    std::string text;
    if (!ReadSettingsBytes(path, text)) return defaults;
    return ReadSettingsText(text, defaults);
}

WriteResult WriteSettingsFile(const std::string& path, const SettingsValues& values) {
    std::error_code ec;
    fs::path target(path);
    // Write through a symbolic link to the file it names, so the link stays a link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (IsReadOnlyFile(target)) return WriteResult::ReadOnly;
    if (SettingsFileTooLarge(target.string())) return WriteResult::TooLarge;

    CSimpleIniA ini;
    ini.SetSpaces(false); // "Key=Value"
    mode_t mode = 0644;
    const bool exists = fs::exists(target, ec);
    if (exists) {
        std::string old;
        if (!ReadSettingsBytes(target.string(), old)) return WriteResult::Failed;
        if (ini.LoadData(old.data(), old.size()) < 0) return WriteResult::Failed;
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (!WriteAll(ini, values)) return WriteResult::Failed;
    std::string data;
    if (ini.Save(data) < 0) return WriteResult::Failed;
    return ReplaceFile(target, data, mode) ? WriteResult::Ok : WriteResult::Failed;
}

std::string HardwareTimerCaption(unsigned intervalMs) {
    return "Hardware Timer Interval = " + std::to_string(intervalMs / 1000) + " Seconds";
}

unsigned ReduceInterval(unsigned ms) { return ms >= 2000 ? ms - 1000 : ms; }

unsigned IncreaseInterval(unsigned ms) { return ms <= 9000 ? ms + 1000 : ms; }

std::string IniFileNameFor(const std::string& executablePath) {
    fs::path name = fs::path(executablePath).filename();
    name.replace_extension(".INI");
    return name.string();
}

std::string SettingsErrorText(const std::string& iniFileName) {
    return iniFileName + " could not be updated.  It may be read only.";
}

std::string SettingsTooLargeText(const std::string& iniFileName) {
    return "The settings file " + iniFileName +
           " is larger than 1 MB and was not read. The default settings are used, and the file is left as it is.";
}

int RemoveStraySettingsTemporaries(const std::string& path, fs::file_time_type startedAt) {
    const fs::path target(path);
    const std::string prefix = "." + target.filename().string() + ".";
    // mkstemp replaces XXXXXX by letters and digits.
    const auto isTemporaryName = [&](const std::string& name) {
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    };
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (!isTemporaryName(entry.path().filename().string())) continue;
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) continue;
        const fs::file_time_type written = entry.last_write_time(entryError);
        if (entryError || written >= startedAt) continue;
        if (fs::remove(entry.path(), entryError)) ++removed;
    }
    return removed;
}

} // namespace ferrule
