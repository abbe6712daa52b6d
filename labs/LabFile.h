#pragma once
// A lab file: what a program must do, as a teacher writes it in TOML. A title, a step limit and a
// list of cases; each case may set registers, flags and RAM before the first step, types keys,
// ticks the timer and the heater, expects an end state, and is worth points, with a hint for when
// it fails. Every fault of the file (unknown keys, wrong types, values out of range, duplicate case
// names, a lab without cases) is reported with its line and column and never ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labs/BatchRun.h"

namespace ferrule {

inline constexpr uint64_t kMaxLabSteps = 10'000'000;
inline constexpr uintmax_t kMaxLabFileSize = 1024 * 1024; // bytes
inline constexpr size_t kMaxLabCases = 1000;
inline constexpr int kMaxCasePoints = 100;

// Bytes expected in RAM from an address on, or written to a port, in order.
struct ExpectedBytes {
    int at = 0; // the address 00..FF, or the port 00..0F
    std::vector<uint8_t> bytes;
};

// What a case expects of a device, under the device's own lab key (its LabKey in its traits).
struct DeviceExpectation {
    DeviceId device;
    LabValue value;
};

// Flags a case may expect, in the order they are checked.
enum LabFlag : int { FlagI, FlagS, FlagO, FlagZ };
inline constexpr int kLabFlagCount = 4;
inline constexpr std::array<const char*, kLabFlagCount> kLabFlagNames = {"I", "S", "O", "Z"};

// Registers, flags and RAM: what a case sets before the first step, or expects at the end; an absent
// value is left alone.
struct MachineValues {
    std::array<std::optional<uint8_t>, 7> registers{}; // by register index, AL .. SR
    std::array<std::optional<bool>, kLabFlagCount> flags{};
    std::vector<ExpectedBytes> ram; // by ascending address, never overlapping
};

// What a case expects of the end state; an absent value is not checked.
struct Expectation : MachineValues {
    std::optional<RunEnd> status;
    std::optional<std::string> error;       // with status "error": the error's exact status text
    std::optional<std::string> vdu;         // the screen's text as bytes, trailing blanks removed
    std::vector<ExpectedBytes> out;         // by ascending port
    std::vector<DeviceExpectation> devices; // by the devices' check order (LabKey::checkOrder)
    std::optional<uint64_t> maxSteps;
};

struct LabCase {
    std::string name;
    BatchRunOptions run; // keys, timer, the devices' ticks, step limit
    bool hidden = false; // the workbench and a student's report show only its name and verdict
    int points = 1;      // 0..100
    std::string hint;    // shown after the difference when the case fails; empty: none
    MachineValues given; // set after the program is loaded, before the first step
    Expectation expect;
};

struct Lab {
    std::string title;
    std::vector<LabCase> cases;
    bool scored = false; // some case sets points: reports give scores
    [[nodiscard]] int maxPoints() const;
};

struct LabError {
    int line = 0; // 1-based; 0 when the file could not be read at all
    int column = 0;
    std::string reason;
};

struct LabRead {
    std::optional<Lab> lab;
    LabError error; // when there is no lab
};

// Reads a lab from the text of a lab file; the device keys are those of the devices' table; a lab
// without a title takes untitled as its title.
[[nodiscard]] LabRead ParseLab(std::string_view text, const DeviceTable& devices = kDeviceTable,
                               const std::string& untitled = "");
[[nodiscard]] LabRead ParseLab(std::string_view text, const std::string& untitled);
// Reads a lab file; the title defaults to the file's name without ".toml". A missing or unreadable
// file, one that is no regular file, or one over 1 MiB is an error without a line.
[[nodiscard]] LabRead ReadLabFile(const std::string& path, const DeviceTable& devices = kDeviceTable);
// "<path>:<line>:<column>: <reason>", or the reason alone when the file could not be read.
[[nodiscard]] std::string LabErrorText(const std::string& path, const LabError& error);

} // namespace ferrule
