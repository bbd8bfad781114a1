// Keys pressed through XTEST, as from the keyboard: one key going up or
// down, or the stroke of a character with the modifiers of its level.
#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/linux/x11/display.h"
#include "platform/linux/x11/keymap.h"

namespace drovane::platform::linux_desktop {

enum class KeyState : bool { up = false, down = true };

void fakeKey(Display& d, xcb_keycode_t code, KeyState state);

// Whether to note the server's time just before the key goes down.
enum class Stamp : bool { no = false, yes = true };

// Presses and releases the stroke's key, inside the keys of its modifiers.
// With a stamp, the server time taken just before the key went down: the
// key's own press is then the first one later than that time.
std::optional<xcb_timestamp_t> pressStroke(Display& d, const Keymap& keymap, KeyStroke stroke, Stamp stamp);

}  // namespace drovane::platform::linux_desktop
