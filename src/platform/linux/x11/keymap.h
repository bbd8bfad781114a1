// The keyboard map of the X server, as tables from characters and keysyms
// to the keys (and the modifiers of their levels) that type them.
//
// It also lists the spare keys that carry no symbol, on which characters
// outside the map are placed while a text is typed.
#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// A key and the real modifiers (X modifier bits: Shift, Lock, Control,
// Mod1 to Mod5) that select the level it types at.
struct KeyStroke {
    xcb_keycode_t keycode = 0;
    uint8_t modifiers = 0;
};

struct Keymap {
    bool loaded = false;
    uint64_t loadedAtChange = 0;  // Display::keymapChanges when read
    std::unordered_map<char32_t, KeyStroke> byCodePoint;
    std::unordered_map<uint32_t, KeyStroke> byKeysym;
    // For each real modifier bit, a key that sets it (0: none).
    std::array<xcb_keycode_t, 8> modifierKeys{};
    // Keys with no symbol at any level, that no modifier uses.
    std::vector<xcb_keycode_t> spare;
};

struct FreeContext {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};

// The reader of the keymap on one connection: set up on first use (XKB
// extension, core keyboard, notifications of changes), with the keymap it
// read last.
struct KeymapReader {
    bool setUp = false;
    bool usable = false;
    int32_t device = -1;
    std::unique_ptr<xkb_context, FreeContext> context;
    Keymap keymap;
};

// The keymap as the server has it now: read on first use and again after the
// server announced a change. Empty (not loaded) when XKB cannot be used.
const Keymap& currentKeymap(Display& d);

// The XKB id of the core keyboard, or -1 when XKB cannot be used.
int32_t keyboardDevice(Display& d);

// The keysym that stands for a character (Latin-1 and the Unicode keysyms).
uint32_t keysymOf(char32_t cp);

}  // namespace drovane::platform::linux_desktop
