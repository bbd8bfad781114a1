// The length InsertText is given, in the unit each toolkit reads it in.
#include "platform/linux/atspi/text_writes.h"

#include <gtest/gtest.h>

namespace drovane::platform::linux_desktop {
namespace {

TEST(AtspiTextWrites, QtCountsUtf16UnitsTheOthersBytes) {
    EXPECT_EQ(insertUnitOf("Qt"), LengthUnit::utf16Units);
    EXPECT_EQ(insertUnitOf("GTK"), LengthUnit::utf8Bytes);
    EXPECT_EQ(insertUnitOf("gtk"), LengthUnit::utf8Bytes);  // LibreOffice
    EXPECT_EQ(insertUnitOf("Gecko"), LengthUnit::utf8Bytes);
    EXPECT_EQ(insertUnitOf(""), LengthUnit::utf8Bytes);
}

TEST(AtspiTextWrites, InsertLengths) {
    struct Case {
        const char* text;
        int32_t bytes;
        int32_t units;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"d\xC3\xA9j\xC3\xA0", 6, 4},           // déjà
        {"\xE6\x97\xA5\xE6\x9C\xAC", 6, 2},     // 日本
        {"a\xF0\x9F\x98\x80" "b", 6, 4},        // a😀b: the emoji is a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insertLength(c.text, LengthUnit::utf8Bytes), c.bytes) << c.text;
        EXPECT_EQ(insertLength(c.text, LengthUnit::utf16Units), c.units) << c.text;
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
