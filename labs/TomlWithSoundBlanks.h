#pragma once
// toml++ as the lab reader uses it: the library, header-only and without exceptions, with its test
// for non-ASCII blanks replaced by a sound one. This is the only file that includes toml++.
//
// toml++ 3.3 marks most characters of U+00A1..U+0499, U+2CAE..U+30A7 and U+FB26..U+FEFE as
// unreachable in is_non_ascii_horizontal_whitespace: a lab file with such a character where a blank
// may stand ("Zähler" after a line-ending backslash, a stray "é" between two keys) runs into
// undefined behaviour. The library's only caller of that test is pointed at IsNonAsciiBlank below,
// which answers the same blanks for every character; the library's own definition is renamed to
// unused_non_ascii_horizontal_whitespace and stays unused. labs/tests/TomlBlankTests.cpp fails to
// build when a new toml++ no longer has the function under its name (the renaming would miss it),
// and fails when the library's own test has become sound: then this file goes, and LabFile.cpp
// includes <toml++/toml.h> itself.

namespace ferrule::lab_toml {
// The blanks of Unicode's Zs category and the two format characters toml++ counts with them.
constexpr bool IsNonAsciiBlank(char32_t c) noexcept {
    return c == 0xA0 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           (c >= 0x205F && c <= 0x2060) || c == 0x3000 || c == 0xFEFF;
}
} // namespace ferrule::lab_toml

// The library's one call, is_non_ascii_horizontal_whitespace(c), becomes IsNonAsciiBlank(c); its
// definition, ...horizontal_whitespace(char32_t c), becomes unused_non_ascii_horizontal_whitespace.
#define is_non_ascii_horizontal_whitespace(argument) FERRULE_TOML_BLANK_##argument)
#define FERRULE_TOML_BLANK_char32_t unused_non_ascii_horizontal_whitespace(char32_t
#define FERRULE_TOML_BLANK_c ::ferrule::lab_toml::IsNonAsciiBlank(c

#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#undef is_non_ascii_horizontal_whitespace
#undef FERRULE_TOML_BLANK_char32_t
#undef FERRULE_TOML_BLANK_c
