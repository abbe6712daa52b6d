#include "devices/seven_segment/SevenSegmentDescription.h"

#include <array>
#include <vector>

namespace ferrule {

namespace {

// The segments' bits: a (top) 0x80, f (upper left) 0x40, e (lower left) 0x20, d (bottom) 0x10,
// c (lower right) 0x08, g (middle) 0x04, b (upper right) 0x02.
struct Segment {
    uint8_t mask;
    char letter;
};
constexpr std::array<Segment, 7> kSegments{{
    {0x80, 'a'},
    {0x02, 'b'},
    {0x08, 'c'},
    {0x10, 'd'},
    {0x20, 'e'},
    {0x40, 'f'},
    {0x04, 'g'},
}};

// The digits' patterns, 0 to 9, in their common forms.
constexpr std::array<uint8_t, 10> kDigits{0xFA, 0x0A, 0xB6, 0x9E, 0x4E, 0xDC, 0xFC, 0x8A, 0xFE, 0xDE};

std::string SegmentShows(uint8_t pattern) {
    const std::string what = describeSegments(pattern);
    return what == "blank" ? "is blank" : "shows " + what;
}

} // namespace

std::string describeSegments(uint8_t pattern) {
    pattern = static_cast<uint8_t>(pattern & 0xFE);
    for (size_t d = 0; d < kDigits.size(); ++d)
        if (kDigits[d] == pattern) return std::string(1, static_cast<char>('0' + d));
    std::vector<char> lit;
    for (const Segment& s : kSegments)
        if (pattern & s.mask) lit.push_back(s.letter);
    if (lit.empty()) return "blank";
    std::string text = lit.size() == 1 ? "segment " : "segments ";
    for (size_t i = 0; i < lit.size(); ++i) {
        if (i > 0) text += i + 1 == lit.size() ? " and " : ", ";
        text += lit[i];
    }
    return text;
}

std::string describe(const SevenSegmentModel& model) {
    return "Left display " + SegmentShows(model.leftPattern) + ", right display " + SegmentShows(model.rightPattern);
}

} // namespace ferrule
