// The uploaded keymaps compile, type what they say, and keep the fixed keys
// where they were whatever else they carry.
#include "platform/linux/wayland/keymap_text.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace drovane::platform::linux_desktop {
namespace {

constexpr uint32_t kXkbOffset = 8;

struct Compiled {
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, xkb_state_unref};
};

// As the compositor does with what it is sent.
Compiled compile(const std::string& text) {
    Compiled c;
    c.context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    c.keymap.reset(xkb_keymap_new_from_string(c.context.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                              XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (c.keymap) c.state.reset(xkb_state_new(c.keymap.get()));
    return c;
}

// What a client makes of a press of `key` with no modifier held.
char32_t typed(const Compiled& c, uint32_t key) {
    return xkb_state_key_get_utf32(c.state.get(), key + kXkbOffset);
}

TEST(UploadKeymap, EveryCharacterTypesItselfAndFixedKeysStayPut) {
    const std::u32string extras = U"AÉ漢😀\u0301Ω,.!~\U0001F3FD";
    const UploadKeymap plain = keymapWith({});
    const UploadKeymap full = keymapWith(std::vector<char32_t>(extras.begin(), extras.end()));
    const Compiled compiled = compile(full.text);
    ASSERT_TRUE(compiled.keymap) << full.text;

    for (const char32_t c : extras) {
        ASSERT_TRUE(full.keyOf.contains(c)) << static_cast<uint32_t>(c);
        EXPECT_EQ(typed(compiled, full.keyOf.at(c)), c);
    }
    const std::u32string fixed = U"abcdefghijklmnopqrstuvwxyz0123456789 ";
    for (const char32_t c : fixed) {
        ASSERT_TRUE(plain.keyOf.contains(c));
        EXPECT_EQ(full.keyOf.at(c), plain.keyOf.at(c)) << static_cast<char>(c);
        EXPECT_EQ(typed(compiled, full.keyOf.at(c)), c);
    }
    // Every key types one character: no two share a key.
    std::set<uint32_t> keys;
    for (const auto& [c, key] : full.keyOf) {
        if (c != U'\r') {
            EXPECT_TRUE(keys.insert(key).second) << static_cast<uint32_t>(c);
        }
    }
}

TEST(UploadKeymap, NamedKeysAndModifiersHaveTheirSymbols) {
    const Compiled compiled = compile(keymapWith(std::vector<char32_t>{U'Ж'}).text);
    ASSERT_TRUE(compiled.keymap);
    const struct {
        Key key;
        xkb_keysym_t keysym;
    } cases[] = {
        {Key::returnKey, XKB_KEY_Return}, {Key::tab, XKB_KEY_Tab},        {Key::space, XKB_KEY_space},
        {Key::deleteBackward, XKB_KEY_BackSpace}, {Key::escape, XKB_KEY_Escape}, {Key::leftArrow, XKB_KEY_Left},
        {Key::rightArrow, XKB_KEY_Right}, {Key::downArrow, XKB_KEY_Down}, {Key::upArrow, XKB_KEY_Up},
        {Key::pageUp, XKB_KEY_Prior},     {Key::pageDown, XKB_KEY_Next},  {Key::home, XKB_KEY_Home},
        {Key::end, XKB_KEY_End},          {Key::forwardDelete, XKB_KEY_Delete},
    };
    ASSERT_EQ(std::size(cases), std::size(kNamedKeys));
    for (const auto& c : cases)
        EXPECT_EQ(xkb_state_key_get_one_sym(compiled.state.get(), keyOf(c.key) + kXkbOffset), c.keysym);

    // Each modifier key sets the bit modifierMask gives for it.
    const struct {
        uint32_t key;
        Modifiers modifier;
    } modifiers[] = {{kShiftKey, kShift}, {kControlKey, kControl}, {kAltKey, kOption}, {kSuperKey, kCommand}};
    for (const auto& m : modifiers) {
        Compiled fresh = compile(keymapWith({}).text);
        xkb_state_update_key(fresh.state.get(), m.key + kXkbOffset, XKB_KEY_DOWN);
        EXPECT_EQ(xkb_state_serialize_mods(fresh.state.get(), XKB_STATE_MODS_DEPRESSED), modifierMask(m.modifier))
            << m.key;
    }
}

TEST(UploadKeymap, LeavesOutWhatNeedsNoKeyOrHasNoSymbolAndStopsWhenFull) {
    std::vector<char32_t> extras = {U'a', U'7', U' ', U'\n', U'\x01', U'\x7f', 0xD800, 0x110000, U'é', U'é'};
    UploadKeymap keymap = keymapWith(extras);
    EXPECT_EQ(keymap.keyOf.size(), keymapWith({}).keyOf.size() + 1);
    for (const char32_t c : {char32_t{0x01}, char32_t{0x7f}, char32_t{0xD800}, char32_t{0x110000}})
        EXPECT_FALSE(keymap.keyOf.contains(c));

    std::vector<char32_t> many;
    for (char32_t c = 0x4E00; c < 0x4E00 + kSpareKeys + 10; ++c) many.push_back(c);
    keymap = keymapWith(many);
    EXPECT_TRUE(keymap.keyOf.contains(0x4E00 + kSpareKeys - 1));
    EXPECT_FALSE(keymap.keyOf.contains(0x4E00 + kSpareKeys));
    ASSERT_TRUE(compile(keymap.text).keymap);
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
