#pragma once
// Helpers of the lab tests: a source typed with CR LF breaks, and a lab read from TOML text that
// must be valid.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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

inline Lab ValidLab(const std::string& toml, const std::string& untitled = "") {
    const LabRead read = ParseLab(toml, untitled);
    EXPECT_TRUE(read.lab.has_value()) << read.error.line << ":" << read.error.column << ": " << read.error.reason;
    return read.lab ? *read.lab : Lab{};
}

} // namespace ferrule
