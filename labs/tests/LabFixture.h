#pragma once
// Helpers of the lab tests: a source typed with CR LF breaks, and a lab read from TOML text that
// must be valid.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "labs/LabFile.h"
#include "labs/SourceFile.h"

namespace ferrule {

// The lines joined by CR LF, as the workbench saves them.
inline SourceFile Source(std::initializer_list<const char*> lines) {
    SourceFile s;
    for (const char* line : lines) s.bytes += std::string(line) + "\r\n";
    s.length = s.bytes.size();
    return s;
}

// A case's text as a part of a test name: letters and digits as they are, a blank as _, every other
// byte as xHH; a parameter printed this way keeps its ctest name from build to build.
inline std::string NameOf(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string name;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            name += ch;
        else if (c == ' ')
            name += '_';
        else
            name += {'x', kDigits[c >> 4], kDigits[c & 0xF]};
    }
    return name.empty() ? "empty" : name;
}

inline Lab ValidLab(const std::string& toml) {
    const LabRead read = ParseLab(toml);
    EXPECT_TRUE(read.lab.has_value()) << read.error.line << ":" << read.error.column << ": " << read.error.reason;
    return read.lab ? *read.lab : Lab{};
}

} // namespace ferrule
