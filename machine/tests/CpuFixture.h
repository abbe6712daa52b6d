#pragma once
// A machine with every RAM cell filled and a display that records what the CPU told it, plus the
// table runner for {registers and RAM before, code} -> {registers, RAM, message} cases.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/Taaa.h"

namespace ferrule::testing {

struct RecordingDisplay : MachineDisplay {
    std::vector<std::pair<int, int16_t>> registerWrites;
    std::vector<std::string> statuses;
    std::vector<std::string> events; // "show N", "changed N", "beep", "divide", "wait", "stopped"
    std::vector<std::pair<int, int>> selections;
    std::function<void()> onWaitForKey; // plays the keyboard window

    void registerChanged(int index, int16_t value) override { registerWrites.emplace_back(index, value); }
    void showStatus(const std::string& caption, StatusColour, StatusColour) override { statuses.push_back(caption); }
    void selectSource(int start, int len) override { selections.emplace_back(start, len); }
    void runStopped() override { events.push_back("stopped"); }
    void showPeripheral(Peripheral which) override { events.push_back("show " + std::to_string(int(which))); }
    void deviceChanged(Peripheral which) override { events.push_back("changed " + std::to_string(int(which))); }
    void divideByZero() override { events.push_back("divide"); }
    void waitForKey() override {
        events.push_back("wait");
        if (onWaitForKey) onWaitForKey();
    }
    void beep() override { events.push_back("beep"); }

    [[nodiscard]] int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }
    // The value the register's display line shows now (the last one it was given).
    [[nodiscard]] std::optional<int16_t> shown(int index) const {
        std::optional<int16_t> v;
        for (const auto& [i, value] : registerWrites)
            if (i == index) v = value;
        return v;
    }
};

inline std::string ShowEvent(Peripheral p) { return "show " + std::to_string(int(p)); }
inline std::string ChangedEvent(Peripheral p) { return "changed " + std::to_string(int(p)); }

// Registers as held values; SP -65 is the empty stack at BF.
struct Regs {
    int16_t al = 0, bl = 0, cl = 0, dl = 0, ip = 0, sp = -65, sr = 0;
    [[nodiscard]] std::array<int16_t, 7> array() const { return {al, bl, cl, dl, ip, sp, sr}; }
};

using Cells = std::vector<std::pair<int, int>>; // (address, value)

struct Machine {
    RecordingDisplay display;
    Taaa m{&display};

    // Every one of the 256 cells gets a record (value 00, as an assembly leaves unused cells), and
    // the machine counts as assembled.
    Machine() {
        for (int a = 0; a < 256; ++a) {
            tokNode* node = m.NewTokNode();
            m.SetNodeValue(node, 0);
            m.ram[static_cast<size_t>(a)] = node;
        }
        m.noError = true;
    }
    void Poke(int address, const std::vector<int>& bytes) {
        for (int b : bytes) m.SetNodeValue(m.ram[static_cast<size_t>(address++ & 0xFF)], b);
    }
    void Cell(int address, int value) { m.ram[static_cast<size_t>(address & 0xFF)]->value = static_cast<int16_t>(value); }
    void SetRegs(const Regs& r) {
        const auto a = r.array();
        for (int i = 0; i < 7; ++i) m.reg[static_cast<size_t>(i)] = a[static_cast<size_t>(i)];
        display.registerWrites.clear();
    }
    void Step() { m.ExecuteInstruction(); }
    [[nodiscard]] int16_t Ram(int address) const { return m.ReadRam(address); }
    [[nodiscard]] int Ip() const { return m.reg[IP] & 0xFF; }
    [[nodiscard]] std::string Line(int index) const { return Taaa::RegisterLine(index, m.reg[static_cast<size_t>(index)]); }
    // The fault message of the last error stop, "" when none happened.
    [[nodiscard]] std::string Message() const {
        if (m.noError || m.listFile.empty()) return "";
        return m.listFile.back().substr(2);
    }
    // Every register line shows the value the register holds.
    void ExpectDisplayMatchesRegisters() const {
        for (int i = 0; i < 7; ++i)
            if (auto v = display.shown(i)) {
                EXPECT_EQ(*v, m.reg[static_cast<size_t>(i)]) << "display of register " << i;
            }
    }
};

struct ExecCase {
    const char* name;
    Regs before;
    std::vector<int> code; // placed at the byte of before.ip
    Cells ramBefore;
    std::vector<std::pair<Reg, int>> changed; // registers that differ afterwards, as held values
    std::string message;                      // "" = no error stop
    Cells ramAfter;
};

inline void RunCase(const ExecCase& c) {
    Machine t;
    t.Poke(c.before.ip & 0xFF, c.code);
    for (const auto& [a, v] : c.ramBefore) t.Cell(a, v);
    t.SetRegs(c.before);
    t.Step();

    auto expected = c.before.array();
    for (const auto& [r, v] : c.changed) expected[static_cast<size_t>(r)] = static_cast<int16_t>(v);
    static const char* const kNames[7] = {"AL", "BL", "CL", "DL", "IP", "SP", "SR"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.m.reg[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << kNames[i];
    EXPECT_EQ(t.Message(), c.message);
    if (!c.message.empty()) {
        EXPECT_EQ(t.m.listFile.back(), "; " + c.message);
        EXPECT_EQ(t.m.statusCaption(), " " + c.message);
    }
    for (const auto& [a, v] : c.ramAfter) EXPECT_EQ(t.Ram(a), v) << "cell " << a;
    t.ExpectDisplayMatchesRegisters();
}

inline void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<ExecCase>& info) { return info.param.name; }

} // namespace ferrule::testing
