// Every named key has a keysym of its own.
#include "platform/linux/x11/named_keys.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <set>

namespace drovane::platform::linux_desktop {
namespace {

TEST(NamedKeys, EachNameHasTheKeysymOfItsKey) {
    struct Case {
        std::string_view name;
        uint32_t keysym;
    };
    const Case cases[] = {
        {"return", XKB_KEY_Return}, {"tab", XKB_KEY_Tab},        {"space", XKB_KEY_space},
        {"delete", XKB_KEY_BackSpace}, {"esc", XKB_KEY_Escape},  {"left", XKB_KEY_Left},
        {"right", XKB_KEY_Right},   {"down", XKB_KEY_Down},      {"up", XKB_KEY_Up},
        {"page-up", XKB_KEY_Prior}, {"page-down", XKB_KEY_Next}, {"home", XKB_KEY_Home},
        {"end", XKB_KEY_End},       {"fwd-delete", XKB_KEY_Delete},
    };
    ASSERT_EQ(std::size(cases), std::size(kNamedKeys));
    std::set<uint32_t> distinct;
    for (const NamedKey& named : kNamedKeys) {
        const auto expected = std::find_if(std::begin(cases), std::end(cases),
                                           [&](const Case& c) { return c.name == named.name; });
        ASSERT_NE(expected, std::end(cases)) << named.name;
        EXPECT_EQ(keysymOfKey(named.key), expected->keysym) << named.name;
        distinct.insert(keysymOfKey(named.key));
    }
    EXPECT_EQ(distinct.size(), std::size(kNamedKeys));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
