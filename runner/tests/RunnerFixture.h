#pragma once
// A runner whose 256 cells are filled (as after an assembly) with a display that records what it was
// told, for the tests of the one step: ports, error stops, the current instruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/RegisterText.h"
#include "runner/Runner.h"
#include "runner/tests/RecordingDisplay.h"

namespace ferrule::testing {

struct RunnerUnderTest {
    RecordingDisplay display;
    Runner r{&display};
    Machine& m = r.machine();
    DeviceBank& devices = r.devices();
    SourceMap& map = r.assembler().sourceMap();

    // Every cell holds 00 ("END") and the machine counts as assembled.
    RunnerUnderTest() {
        ProgramImage image;
        for (CellImage& cell : image) cell = {CellState::Assembled, 0};
        for (int a = 0; a < 256; ++a) map.set(a, {}, "END");
        m.loadProgram(image);
        m.setNoError(true);
    }
    void Poke(int address, const std::vector<int>& bytes) {
        for (int b : bytes) {
            m.setCell(address, {CellState::Assembled, static_cast<int16_t>(static_cast<int8_t>(b & 0xFF))});
            map.set(address, map.span(address), "END");
            ++address;
        }
    }
    void Span(int address, int start, int length) {
        m.setCell(address, {CellState::Assembled, m.readRam(address)});
        map.set(address, {start, length}, map.textOf(m, address));
    }
    // Registers as held values, without any display report.
    void SetRegs(int16_t al, int16_t ip, int16_t sr, int16_t sp = kEmptyStack) {
        m.loadRegister(AL, al);
        m.loadRegister(IP, ip);
        m.loadRegister(SR, sr);
        m.loadRegister(SP, sp);
        (void)m.takeWrittenRegisters();
        display.clear();
    }
    StepResult Step() { return r.step(); }
    // The fault message of the last error stop as the list file holds it, "" when none happened.
    [[nodiscard]] std::string Message() const {
        const auto& list = r.assembler().listFile();
        if (m.noError() || list.empty()) return "";
        return list.back().substr(2);
    }
};

// Assembles a source as the Assemble command does, the editor holding exactly these bytes.
inline void AssembleSource(Runner& r, const std::string& source) {
    ASSERT_TRUE(r.assemble(source, source.size())) << r.statusText();
}

} // namespace ferrule::testing
