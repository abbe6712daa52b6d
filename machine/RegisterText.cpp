/*
 * Formats machine values as fixed-width text, with RegisterLine building on RegisterText, which
 * joins the binary, hexadecimal and decimal forms.
 */
#include "machine/RegisterText.h"

#include <cstdio>

namespace ferrule {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
}

std::string HexByte(int value) {
    const auto b = static_cast<uint8_t>(value & 0xFF);
    return {kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
}

std::string BinaryDigits(uint8_t byte) {
    std::string s(8, '0');
    for (int i = 0; i < 8; ++i)
        if (byte & (0x80 >> i)) s[static_cast<size_t>(i)] = '1';
    return s;
}

std::string RegisterText(int16_t value) {
    std::string s = BinaryDigits(static_cast<uint8_t>(value & 0xFF));
    s += ' ';
    s += HexByte(value);
    s += ' ';
    char dec[16];
    // Widened to int, so that negating -32768 cannot overflow.
    const int n = value;
    // The sign stands outside the three-digit field: -56 gives "-056", 5 gives "+005".
    std::snprintf(dec, sizeof dec, n < 0 ? "-%03d" : "+%03d", n < 0 ? -n : n);
    s += dec;
    return s;
}

std::string RegisterLine(int index, int16_t value) {
    return std::string(kRegisterNames[static_cast<size_t>(index)]) + ' ' + RegisterText(value);
}

} // namespace ferrule
