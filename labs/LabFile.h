#pragma once
// A lab file: what a program must do, as a teacher writes it in TOML. A title, a step limit and a
// list of cases; each case types keys, ticks the timer and the heater, and expects an end state.
// Every fault of the file (unknown keys, wrong types, values out of range, duplicate case names, a
// lab without cases) is reported with its line and column and never ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "labs/BatchRun.h"

namespace ferrule {

inline constexpr uint64_t kMaxLabSteps = 10'000'000;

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

// What a case expects of the end state; an absent value is not checked.
struct Expectation {
    std::optional<RunEnd> status;
    std::array<std::optional<uint8_t>, 7> registers{}; // by register index, AL .. SR
    std::array<std::optional<bool>, kLabFlagCount> flags{};
    std::vector<ExpectedBytes> ram;         // by ascending address, never overlapping
    std::optional<std::string> vdu;         // the screen's text as bytes, trailing blanks removed
    std::vector<ExpectedBytes> out;         // by ascending port
    std::vector<DeviceExpectation> devices; // by the devices' check order (LabKey::checkOrder)
    std::optional<uint64_t> maxSteps;
};

struct LabCase {
    std::string name;
    BatchRunOptions run; // keys, timer, the devices' ticks, step limit
    bool hidden = false; // the workbench shows only its name and verdict
    Expectation expect;
};

struct Lab {
    std::string title;
    std::vector<LabCase> cases;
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

// Reads a lab from the text of a lab file; the device keys are those of the devices' table.
[[nodiscard]] LabRead ParseLab(std::string_view text, const DeviceTable& devices = kDeviceTable);
// Reads a lab file; a missing or unreadable file is an error without a line ("cannot read <path>").
[[nodiscard]] LabRead ReadLabFile(const std::string& path, const DeviceTable& devices = kDeviceTable);
// "<path>:<line>:<column>: <reason>", or the reason alone when the file could not be read.
[[nodiscard]] std::string LabErrorText(const std::string& path, const LabError& error);

} // namespace ferrule
