// The keymaps uploaded to the virtual keyboard: the named keys, a-z, 0-9
// and the modifiers always at the same keys, and the other characters of a
// text on the keys after them.
//
// GTK 3 takes its key bindings (BackSpace, arrows, ctrl+a) only while
// those keys keep their keycodes from one keymap to the next, so the fixed
// part never moves; every other character gets a key of its own whose
// symbol is the character's code point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// Keys are Linux input event codes, as the virtual keyboard sends them.
inline constexpr uint32_t kShiftKey = 42;
inline constexpr uint32_t kControlKey = 29;
inline constexpr uint32_t kAltKey = 56;
inline constexpr uint32_t kSuperKey = 125;

// How many characters beyond the fixed ones one keymap can carry.
inline constexpr size_t kSpareKeys = 118;

struct UploadKeymap {
    std::string text;  // in the XKB text format, as the compositor compiles it
    // The key of every character the keymap types.
    std::unordered_map<char32_t, uint32_t> keyOf;
};

// The keymap with the fixed keys and, after them, one key per character of
// `extras` (at most kSpareKeys of them; characters that have a fixed key,
// repeats, and code points without a symbol are left out).
UploadKeymap keymapWith(std::span<const char32_t> extras);

// The key of a named key.
uint32_t keyOf(Key key);

// Whether `c` has a fixed key in every keymap (letters, digits, space,
// tab and line ends).
bool hasFixedKey(char32_t c);

// Whether a key can type `c` at all: control characters other than tab and
// line ends, surrogates and values past U+10FFFF have no symbol.
bool typable(char32_t c);

// The modifier state for the virtual keyboard's modifiers request, as the
// fixed keymap places the modifiers (Shift, Control, Mod1, Mod4).
uint32_t modifierMask(Modifiers modifiers);

}  // namespace drovane::platform::linux_desktop
