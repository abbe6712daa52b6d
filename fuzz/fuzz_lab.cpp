// Feeds arbitrary text to the lab file reader. A lab that reads is checked against a small program
// (each case's step limit cut short, so that one input stays fast), and its reports are made: every
// value the reader accepts must be one the check and the reports can take.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "labs/LabCheck.h"
#include "labs/LabFile.h"
#include "labs/Reports.h"

using namespace ferrule;

namespace {

// Reads a key, writes the screen and the lights, and counts until it halts.
SourceFile Program() {
    SourceFile s;
    s.bytes = "\tIN 00\r\n\tMOV [C0],AL\r\n\tOUT 01\r\n\tMOV BL,0\r\nL:\tINC BL\r\n\tCMP BL,20\r\n\tJNZ L\r\n"
              "\tHALT\r\n\tEND\r\n";
    s.length = s.bytes.size();
    return s;
}

bool Valid(const LabError& e) { return e.line >= 1 && e.column >= 1 && !e.reason.empty(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LabRead read = ParseLab(text);
    if (!read.lab) {
        if (!Valid(read.error)) __builtin_trap(); // every fault has its place and its reason
        return 0;
    }
    Lab& lab = *read.lab;
    if (lab.cases.empty()) __builtin_trap();
    static const SourceFile kProgram = Program();
    SourceCheck check{std::string(text.substr(0, 64)), {}};
    for (LabCase& c : lab.cases) {
        if (c.run.stepLimit < 1 || c.run.stepLimit > kMaxLabSteps) __builtin_trap();
        c.run.stepLimit = std::min<uint64_t>(c.run.stepLimit, 300);
        check.cases.push_back(CheckCase(c, kProgram));
        if (check.cases.back().passed != check.cases.back().message.empty()) __builtin_trap();
        if (check.cases.size() == 8) break;
    }
    lab.cases.resize(check.cases.size());
    for (const std::string& report : {JsonReport(lab, {check}), JUnitReport(lab, {check}),
                                      GradescopeReport(lab, {check}), JsonReport(lab, {check}, true)})
        for (char ch : report)
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') __builtin_trap(); // no raw control character
    // The gradebook's rows end with CR LF, and no field holds a line break of its own.
    const std::string csv = CsvReport(lab, {check});
    for (size_t i = 0; i < csv.size(); ++i) {
        const auto ch = static_cast<unsigned char>(csv[i]);
        const bool rowEnd =
            (ch == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') || (ch == '\n' && i > 0 && csv[i - 1] == '\r');
        if (ch < 0x20 && !rowEnd) __builtin_trap();
    }
    return 0;
}
