#include "platform/macos/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovane::platform::macos {
namespace {

struct Utf16Case {
    const char* what;
    std::vector<uint16_t> units;
    std::string utf8;
};

TEST(Utf8FromUtf16, ConvertsAndReplacesLoneSurrogates) {
    const Utf16Case cases[] = {
        {"empty", {}, ""},
        {"ascii", {'O', 'K'}, "OK"},
        {"two-byte and three-byte forms", {0x00E9, 0x20AC}, "\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"highest code point", {0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},
        {"U+0000 inside the text", {'a', 0x0000, 'b'}, std::string("a\0b", 3)},
        {"U+FFFF is a character", {0xFFFF}, "\xEF\xBF\xBF"},
        {"lone high surrogate at the end", {'x', 0xD800}, "x\xEF\xBF\xBD"},
        {"lone low surrogate", {0xDC00, 'y'}, "\xEF\xBF\xBDy"},
        {"high surrogate before a non-surrogate", {0xD800, 'A'}, "\xEF\xBF\xBD" "A"},
        {"two highs, then a low: only the second pairs",
         {0xD800, 0xD800, 0xDC00},
         "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {"low before high is two lone halves", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const std::string out = utf8FromUtf16(c.units);
        EXPECT_EQ(out, c.utf8) << c.what;
        EXPECT_TRUE(isValidUtf8(out)) << c.what;
    }
}

TEST(IsValidUtf8, RejectsWhatIsNotWellFormed) {
    const struct {
        const char* what;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ascii with U+0000", std::string("a\0b", 3), true},
        {"every length of sequence", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"encoded high surrogate", "\xED\xA0\x80", false},
        {"encoded low surrogate", "\xED\xB0\x80", false},
        {"overlong NUL", "\xC0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut-off sequence", "ok\xE2\x82", false},
        {"stray continuation byte", "\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
}

}  // namespace
}  // namespace drovane::platform::macos
