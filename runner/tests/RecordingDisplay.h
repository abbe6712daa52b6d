#pragma once
// A display that records what the runner told it, for the tests of every layer from the runner up
// that watch notifications without Qt.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runner/RunnerDisplay.h"

namespace ferrule::testing {

struct RecordingDisplay : RunnerDisplay {
    // "stopped", "show D", "close", "changed D", "divide", "beep", "block", "page", "list"
    // (D: the device id's number).
    std::vector<std::string> events;
    std::vector<std::string> statuses; // the captions of messages, leading blank included
    std::vector<StatusKind> kinds;     // the kinds of those messages
    std::vector<std::pair<int, int>> selections;
    std::vector<std::pair<SourceSpan, StatusKind>> instructions; // Instruction and Halted statuses
    uint8_t written = 0;                                         // every register reported written since the last clear
    int writeReports = 0;
    std::function<void()> onDeviceChanged;

    void registersWritten(uint8_t mask) override {
        written = static_cast<uint8_t>(written | mask);
        ++writeReports;
    }
    void showStatus(const RunnerStatus& status) override {
        if (status.kind == StatusKind::Instruction || status.kind == StatusKind::Halted) {
            const SourceSpan span = status.span.value_or(SourceSpan{});
            instructions.emplace_back(span, status.kind);
            selections.emplace_back(span.start, span.length);
            return;
        }
        statuses.push_back(StatusCaption(status.text));
        kinds.push_back(status.kind);
    }
    void selectSource(SourceSpan span) override { selections.emplace_back(span.start, span.length); }
    void showSourcePage() override { events.push_back("page"); }
    void runStopped() override { events.push_back("stopped"); }
    void showDevice(DeviceId id) override { events.push_back(ShowEvent(id)); }
    void closeDevices() override { events.push_back("close"); }
    void deviceChanged(DeviceId id) override {
        events.push_back(ChangedEvent(id));
        if (onDeviceChanged) onDeviceChanged();
    }
    void divideByZero() override { events.push_back("divide"); }
    void beep() override { events.push_back("beep"); }
    void blockReadError() override { events.push_back("block"); }
    void listChanged() override { events.push_back("list"); }

    static std::string ShowEvent(DeviceId id) { return "show " + std::to_string(static_cast<int>(id)); }
    static std::string ChangedEvent(DeviceId id) { return "changed " + std::to_string(static_cast<int>(id)); }
    [[nodiscard]] int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    // The events other than list-file changes, which come in numbers during an assembly.
    [[nodiscard]] std::vector<std::string> withoutList() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e != "list") out.push_back(e);
        return out;
    }
    void clear() {
        events.clear();
        statuses.clear();
        kinds.clear();
        selections.clear();
        instructions.clear();
        written = 0;
        writeReports = 0;
    }
};

} // namespace ferrule::testing
