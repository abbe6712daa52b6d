#pragma once
// A machine with a display that records what the assembler told it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/Taaa.h"

namespace ferrule::test {

struct RecordingDisplay : MachineDisplay {
    std::vector<std::pair<int, int>> selections;
    std::vector<std::string> statuses;
    std::vector<StatusColour> backs;
    int blockReadErrors = 0;
    void selectSource(int start, int len) override { selections.emplace_back(start, len); }
    void showStatus(const std::string& caption, StatusColour back, StatusColour) override {
        statuses.push_back(caption);
        backs.push_back(back);
    }
    void blockReadError() override { ++blockReadErrors; }
};

struct Assembled {
    std::unique_ptr<RecordingDisplay> display = std::make_unique<RecordingDisplay>();
    std::unique_ptr<Taaa> m = std::make_unique<Taaa>(display.get());
    bool ok = false;

    // The hex texts of n cells from address a ("--" for an empty cell), joined by blanks.
    [[nodiscard]] std::string Bytes(int a, int n) const {
        std::string s;
        for (int i = a; i < a + n; ++i) {
            if (i > a) s += ' ';
            const tokNode* cell = m->ram[static_cast<size_t>(i)];
            s += cell ? cell->hex : "--";
        }
        return s;
    }
    // The last line of the list file without "; ": the message of the last error report.
    [[nodiscard]] std::string LastListLine() const { return m->listFile.empty() ? "" : m->listFile.back(); }
};

// Assembles source as the Assemble command does, the editor holding exactly these bytes.
inline Assembled Assemble(const std::string& source) {
    Assembled a;
    a.ok = a.m->AssembleSource(source, source.size());
    return a;
}

} // namespace ferrule::test
