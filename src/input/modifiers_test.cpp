// Modifier names and the named keys, by what a Mac's events carry.
#include "input/modifiers.h"

#include <gtest/gtest.h>

#include "input/key_codes.h"
#include "platform/macos/quartz_numbers.h"

namespace drovane {
namespace {

using Names = std::optional<std::vector<std::string>>;
using platform::quartz::flagsOf;
using platform::quartz::keyCodeOf;

// The cases give the flags a Mac's events carry for the modifiers.

struct FlagsCase {
    Names mods;
    uint64_t flags;
};

TEST(ModifierFlags, Table) {
    const std::vector<FlagsCase> cases = {
        {std::nullopt, 0},
        {Names{std::vector<std::string>{}}, 0},
        {Names{{"fn"}}, 0},
        {Names{{""}}, 0},
        {Names{{"cmd"}}, 0x100000},
        {Names{{"command"}}, 0x100000},
        {Names{{"meta"}}, 0x100000},
        {Names{{"shift"}}, 0x20000},
        {Names{{"alt"}}, 0x80000},
        {Names{{"option"}}, 0x80000},
        {Names{{"ctrl"}}, 0x40000},
        {Names{{"control"}}, 0x40000},
        {Names{{"CMD", "Shift"}}, 0x120000},
        {Names{{"Option", "alt"}}, 0x80000},
        {Names{{"cmd", "xyz", "ctrl"}}, 0x140000},
        {Names{{"cmd", "shift", "alt", "ctrl"}}, 0x1E0000},
        // Blanks are not trimmed, and only whole names count.
        {Names{{" cmd"}}, 0},
        {Names{{"cmd "}}, 0},
        {Names{{"cm"}}, 0},
        {Names{{"commands"}}, 0},
        {Names{{"capslock", "numpad", "function"}}, 0},
    };
    for (const FlagsCase& c : cases) {
        std::string label = c.mods ? testing::PrintToString(*c.mods) : "absent";
        EXPECT_EQ(flagsOf(modifierFlags(c.mods)), c.flags) << label;
    }
}

// By the virtual key codes a Mac posts them with.
TEST(KeyCodes, HoldsExactlyTheFourteenNamedKeys) {
    const KeyCodes codes = makeKeyCodes();
    std::map<std::string, uint16_t> posted;
    for (const auto& [name, key] : codes) posted.emplace(name, keyCodeOf(key));
    const std::map<std::string, uint16_t> expected = {
        {"return", 36}, {"tab", 48},        {"space", 49},      {"delete", 51},
        {"esc", 53},    {"left", 123},      {"right", 124},     {"down", 125},
        {"up", 126},    {"page-up", 116},   {"page-down", 121}, {"home", 115},
        {"end", 119},   {"fwd-delete", 117},
    };
    EXPECT_EQ(posted, expected);
    for (const char* missing : {"Return", "enter", "escape", "a", "pageup", "page_down", "F1"}) {
        EXPECT_EQ(codes.count(missing), 0u) << missing;
    }
}

}  // namespace
}  // namespace drovane
