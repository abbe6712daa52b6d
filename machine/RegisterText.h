#pragma once
// How machine values read as text: the registers' names, hexadecimal bytes, binary digits and the
// register lines.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/Machine.h"

namespace ferrule {

// The registers' names by register index: the four general registers of machine code first.
inline constexpr std::array<std::string_view, kRegisterCount> kRegisterNames = {"AL", "BL", "CL", "DL",
                                                                                "IP", "SP", "SR"};
inline constexpr int kGeneralRegisterCount = 4;
// The index of the register of that name among the first count (all of them, or the general four),
// -1 for any other text; names are upper case.
[[nodiscard]] constexpr int RegisterNamed(std::string_view name, int count = kRegisterCount) {
    for (int i = 0; i < count; ++i)
        if (kRegisterNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// The byte of a value (its low 8 bits) as two upper-case hexadecimal digits.
[[nodiscard]] std::string HexByte(int value);
// The eight binary digits of a byte, most significant bit first.
[[nodiscard]] std::string BinaryDigits(uint8_t byte);
// The three-radix text of a held value: binary and hexadecimal of its byte, then the held value
// signed with at least three digits ("11001000 C8 -056").
[[nodiscard]] std::string RegisterText(int16_t value);
// A register's display line: its name, a blank and RegisterText ("AL 00000000 00 +000").
[[nodiscard]] std::string RegisterLine(int index, int16_t value);

} // namespace ferrule
