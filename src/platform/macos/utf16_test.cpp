// The conversions between UTF-8 and UTF-16.
#include "platform/macos/utf16.h"

#include <gtest/gtest.h>

#include <optional>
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

// UTF-8 in, UTF-16 out; no units means the bytes are refused. isValidUtf8
// must agree on every case, and what converts must convert back.
TEST(Utf16FromUtf8, KeepsEveryCharacterAndRefusesWhatIsNotWellFormed) {
    const struct {
        const char* what;
        std::string utf8;
        std::optional<std::vector<uint16_t>> units;
    } cases[] = {
        {"empty", "", std::vector<uint16_t>{}},
        {"ascii", "OK", std::vector<uint16_t>{'O', 'K'}},
        {"leading U+FEFF stays", "\xEF\xBB\xBF" "ab", std::vector<uint16_t>{0xFEFF, 'a', 'b'}},
        {"U+FEFF alone", "\xEF\xBB\xBF", std::vector<uint16_t>{0xFEFF}},
        {"two U+FEFF", "\xEF\xBB\xBF\xEF\xBB\xBF", std::vector<uint16_t>{0xFEFF, 0xFEFF}},
        {"two-byte and three-byte forms", "\xC3\xA9\xE2\x82\xAC",
         std::vector<uint16_t>{0x00E9, 0x20AC}},
        {"surrogate pair", "\xF0\x9F\x98\x80", std::vector<uint16_t>{0xD83D, 0xDE00}},
        {"lowest pair", "\xF0\x90\x80\x80", std::vector<uint16_t>{0xD800, 0xDC00}},
        {"highest code point", "\xF4\x8F\xBF\xBF", std::vector<uint16_t>{0xDBFF, 0xDFFF}},
        {"U+FFFF stays one unit", "\xEF\xBF\xBF", std::vector<uint16_t>{0xFFFF}},
        {"U+0000 inside the text", std::string("a\0b", 3), std::vector<uint16_t>{'a', 0, 'b'}},
        {"encoded high surrogate", "\xED\xA0\x80", std::nullopt},
        {"encoded low surrogate", "\xED\xB0\x80", std::nullopt},
        {"overlong NUL", "\xC0\x80", std::nullopt},
        {"overlong U+FEFF", "\xF0\x8F\xBB\xBF", std::nullopt},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"cut-off sequence after text", "ok\xE2\x82", std::nullopt},
        {"stray continuation byte", "\x80", std::nullopt},
        {"byte never used", "a\xFF", std::nullopt},
        {"UTF-16 byte order mark bytes", "\xFF\xFE" "a", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto units = utf16FromUtf8(c.utf8);
        EXPECT_EQ(units, c.units) << c.what;
        EXPECT_EQ(isValidUtf8(c.utf8), c.units.has_value()) << c.what;
        if (units) {
            EXPECT_EQ(utf8FromUtf16(*units), c.utf8) << c.what;
        }
    }
}

}  // namespace
}  // namespace drovane::platform::macos
