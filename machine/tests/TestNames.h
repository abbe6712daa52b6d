#pragma once
// Names for the cases of parameterised tests: the ctest name of a case is the value its PrintTo
// prints, so it must be the same in every build (never the bytes of the case's object) and hold only
// plain characters.

#include <string>
#include <string_view>

namespace ferrule::testing {

// Letters and digits as they are, a blank as "_", any other byte as its two hex digits after "_"
// (so that different texts stay different names); an empty text is "empty".
inline std::string PlainName(std::string_view text) {
    if (text.empty()) return "empty";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            name += c;
        } else if (b == ' ') {
            name += '_';
        } else {
            name += '_';
            name += kHex[b >> 4];
            name += kHex[b & 0xF];
        }
    }
    return name;
}

} // namespace ferrule::testing
