// The keys a host presses by name, with the modifier keys held around them.
#pragma once

#include <cstdint>

#include "platform/linux/x11/display.h"
#include "platform/linux/x11/key_press.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// The keysym of a named key.
uint32_t keysymOfKey(Key key);

// Presses (modifiers first, then the key) or releases (the key, then the
// modifiers in reverse) a named key. A key, or a modifier, that the keymap
// lacks is left out.
void pressNamedKey(Display& d, Key key, Modifiers modifiers, KeyState state);

}  // namespace drovane::platform::linux_desktop
