// The text helpers against bytes and units of every kind.
#include "platform/linux/text.h"

#include <gtest/gtest.h>

namespace drovane::platform::linux_desktop {
namespace {

TEST(Text, ForeignTextBecomesValidUtf8) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"cut \xe6\xbc", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
    };
    for (const Case& c : cases) EXPECT_EQ(validUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(latin1ToUtf8("Gr\xfc\xdf" "e"), "Gr\xc3\xbc\xc3\x9f" "e");
}

TEST(Text, CodePointsOfBothEncodingsAgree) {
    const std::u32string expected = U"e\u0301\u6f22\U0001F44B\U0001F3FD";
    EXPECT_EQ(codePointsOfUtf8("e\xcc\x81\xe6\xbc\xa2\xf0\x9f\x91\x8b\xf0\x9f\x8f\xbd"), expected);
    EXPECT_EQ(codePointsOf(u"e\u0301\u6f22\U0001F44B\U0001F3FD"), expected);
    // Unpaired surrogates, and bytes that do not decode, stand as U+FFFD.
    EXPECT_EQ(codePointsOf(std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}),
              U"a\uFFFDb\uFFFD");
    EXPECT_EQ(codePointsOfUtf8("a\xffz"), U"a\uFFFDz");
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
