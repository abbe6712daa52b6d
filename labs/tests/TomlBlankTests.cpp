// toml++'s test for non-ASCII blanks as the lab reader gets it (labs/TomlWithSoundBlanks.h): the
// library's caller answers through the sound replacement, and the library's own test is still
// unsound. When a new toml++ has mended it, the second test fails: the mend then goes.

#include "labs/TomlWithSoundBlanks.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Whether a test answers c as a constant: a test that runs into its "unreachable" gives none, which
// is how the fault shows without running into it.
template <char32_t kC>
concept LibraryTestAnswers = requires {
    typename std::bool_constant<toml::impl::unused_non_ascii_horizontal_whitespace(kC)>;
};
template <char32_t kC>
concept CallerAnswers = requires {
    typename std::bool_constant<toml::impl::is_horizontal_whitespace(kC)>;
};

TEST(TomlBlanks, TheLibrarysCallerAnswersEveryCharacterThroughTheReplacement) {
    EXPECT_TRUE(
        (CallerAnswers<U'\u00E4'> && CallerAnswers<U'\u00E9'> && CallerAnswers<U'\u2CAE'> && CallerAnswers<U'\uFB26'>));
    for (const char32_t c : {U'\u00E4', U'\u00E9', U'\u0499', U'\u2CAE', U'\u30A7', U'\uFB26', U'\uFEFE'})
        EXPECT_FALSE(toml::impl::is_horizontal_whitespace(c)) << static_cast<uint32_t>(c);
    for (const char32_t c : {U'\t', U' ', U'\u00A0', U'\u1680', U'\u2000', U'\u200B', U'\u202F', U'\u3000', U'\uFEFF'})
        EXPECT_TRUE(toml::impl::is_horizontal_whitespace(c)) << static_cast<uint32_t>(c);
}

TEST(TomlBlanks, TheLibrarysOwnTestIsStillUnsound) {
    // Where the library's test answers, it answers as the replacement does.
    static_assert(LibraryTestAnswers<U'\u00A0'> && toml::impl::unused_non_ascii_horizontal_whitespace(U'\u00A0'));
    static_assert(LibraryTestAnswers<U'a'> && !toml::impl::unused_non_ascii_horizontal_whitespace(U'a'));
    EXPECT_FALSE((LibraryTestAnswers<U'\u00E4'> || LibraryTestAnswers<U'\u2CAE'> || LibraryTestAnswers<U'\uFB26'>))
        << "toml++ answers these characters now: remove labs/TomlWithSoundBlanks.h and include <toml++/toml.h>";
}

} // namespace
