#pragma once
// How machine values read as text: hexadecimal bytes, binary digits and the register lines.

#include <cstdint>
#include <string>

namespace ferrule {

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
