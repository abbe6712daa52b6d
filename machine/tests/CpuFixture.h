#pragma once
// A machine with every RAM cell filled and a bus that records what the CPU asked of it, plus the
// table runner for {registers and RAM before, code} -> {registers, RAM, message} cases.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/Machine.h"
#include "machine/RegisterText.h"
#include "machine/SourceMap.h"

namespace ferrule::testing {

// Records every call of the machine to its bus: "out P B", "read P", "screen", "clo" (hex bytes).
struct RecordingBus : MachineBus {
    std::vector<std::string> events;
    int portValue = -1;       // what every IN from ports 01..0F reads
    bool keepsRunning = true; // what every OUT answers
    std::function<void()> onWrite;

    int readPort(int port) override {
        events.push_back("read " + HexByte(port));
        return portValue;
    }
    bool writePort(int port, uint8_t byte) override {
        events.push_back("out " + HexByte(port) + " " + HexByte(byte));
        if (onWrite) onWrite();
        return keepsRunning;
    }
    void screenWritten() override { events.push_back("screen"); }
    void closePeripherals() override { events.push_back("clo"); }
};

// Registers as held values; SP -65 is the empty stack at BF.
struct Regs {
    int16_t al = 0, bl = 0, cl = 0, dl = 0, ip = 0, sp = -65, sr = 0;
    [[nodiscard]] std::array<int16_t, 7> array() const { return {al, bl, cl, dl, ip, sp, sr}; }
};

using Cells = std::vector<std::pair<int, int>>; // (address, value)

struct Cpu {
    RecordingBus bus;
    Machine m{&bus};
    SourceMap map; // the cells' source, as an assembly would place it
    StepResult last = StepResult::Executed;

    // Every one of the 256 cells holds 00 ("END"), as an assembly leaves unused cells, and the
    // machine counts as assembled.
    Cpu() {
        ProgramImage image;
        for (CellImage& cell : image) cell = {CellState::Assembled, 0};
        for (int a = 0; a < 256; ++a) map.set(a, {}, "END");
        m.loadProgram(image);
        m.setNoError(true);
    }
    // Bytes from address on, each held as its signed value (as the assembler places them).
    void Poke(int address, const std::vector<int>& bytes) {
        for (int b : bytes) Cell(address++, static_cast<int8_t>(static_cast<uint8_t>(b & 0xFF)));
    }
    // A cell holding exactly this value (a pushed return address may be up to 255).
    void Cell(int address, int value) {
        m.setCell(address, {CellState::Assembled, static_cast<int16_t>(value)});
        map.set(address, map.span(address), "END");
    }
    void Span(int address, int start, int length) {
        m.setCell(address, {CellState::Assembled, m.readRam(address)});
        map.set(address, {start, length}, map.textOf(m, address));
    }
    void SetRegs(const Regs& r) {
        const auto a = r.array();
        for (int i = 0; i < 7; ++i) m.loadRegister(i, a[static_cast<size_t>(i)]);
        (void)m.takeWrittenRegisters();
    }
    StepResult Step() { return last = m.step(); }
    [[nodiscard]] int16_t Ram(int address) const { return m.readRam(address); }
    [[nodiscard]] int Ip() const { return m.ip(); }
    [[nodiscard]] std::string Line(int index) const { return RegisterLine(index, m.reg(index)); }
    [[nodiscard]] std::array<int16_t, 7> Registers() const { return m.registers(); }
    // The fault message of the last error stop, "" when none happened.
    [[nodiscard]] std::string Message() const { return m.noError() ? "" : m.faultMessage(); }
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
    Cpu t;
    t.Poke(c.before.ip & 0xFF, c.code);
    for (const auto& [a, v] : c.ramBefore) t.Cell(a, v);
    t.SetRegs(c.before);
    t.Step();

    auto expected = c.before.array();
    for (const auto& [r, v] : c.changed) expected[static_cast<size_t>(r)] = static_cast<int16_t>(v);
    static const char* const kNames[7] = {"AL", "BL", "CL", "DL", "IP", "SP", "SR"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.m.reg(i), expected[static_cast<size_t>(i)]) << kNames[i];
    EXPECT_EQ(t.Message(), c.message);
    EXPECT_EQ(t.last == StepResult::Error, !c.message.empty());
    for (const auto& [a, v] : c.ramAfter) EXPECT_EQ(t.Ram(a), v) << "cell " << a;
    // Every register whose value changed is among those the step reports as written, so that its
    // display line is rewritten.
    const uint8_t written = t.m.takeWrittenRegisters();
    const auto before = c.before.array();
    for (int i = 0; i < 7; ++i) {
        if (t.m.reg(i) != before[static_cast<size_t>(i)]) {
            EXPECT_TRUE(written & (1u << i)) << kNames[i] << " changed without being reported";
        }
    }
}

inline void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

inline std::string CaseName(const ::testing::TestParamInfo<ExecCase>& info) { return info.param.name; }

} // namespace ferrule::testing
