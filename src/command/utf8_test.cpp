// The UTF-8 checks.
#include "command/utf8.h"

#include <gtest/gtest.h>

namespace drovane {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, ReplacesEachMaximalSubpart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // Valid text is kept as it is.
        {"", ""},
        {"plain ascii {\"kind\":1}", "plain ascii {\"kind\":1}"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},          // U+D7FF
        {"\xEE\x80\x80", "\xEE\x80\x80"},          // U+E000
        // Bytes that never start a sequence, one replacement each.
        {"\x80", R},
        {"\xBF\x80", R + R},
        {"\xC0\xAF", R + R},  // overlong
        {"\xC1\xBF", R + R},
        {"\xF5\x80\x80\x80", R + R + R + R},
        {"\xFF", R},
        {"a\xFE" "b", "a" + R + "b"},
        // A sequence cut short is one replacement; the byte that broke it
        // starts afresh.
        {"\xC3", R},
        {"\xC3" "A", R + "A"},
        {"\xE2\x82", R},
        {"\xE2\x82" "A", R + "A"},
        {"\xF0\x9F\x98", R},
        {"\xF0\x9F\x98\xC3\xA9", R + "\xC3\xA9"},
        {"\xE2\x82\xE2\x82\xAC", R + "\xE2\x82\xAC"},
        // Second bytes outside the lead's range: overlongs, surrogates,
        // beyond U+10FFFF.
        {"\xE0\x80\xAF", R + R + R},
        {"\xE0\x9F\xBF", R + R + R},
        {"\xED\xA0\x80", R + R + R},
        {"\xED\xBF\xBF", R + R + R},
        {"\xF0\x80\x80\xAF", R + R + R + R},
        {"\xF0\x8F\xBF\xBF", R + R + R + R},
        {"\xF4\x90\x80\x80", R + R + R + R},
        // The example of the Unicode standard (Table 3-8).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + R + R + R + "b" + R + "c" + R + R + "d"},
        // Long ASCII runs around a bad byte (the fast path's word steps).
        {std::string(17, 'x') + "\x80" + std::string(9, 'y'),
         std::string(17, 'x') + R + std::string(9, 'y')},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(replaceInvalidUtf8(in), out) << testing::PrintToString(in);
        EXPECT_EQ(isValidUtf8(in), in == out) << testing::PrintToString(in);
    }
}

}  // namespace
}  // namespace drovane
