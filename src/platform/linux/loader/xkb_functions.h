// The functions of libxkbcommon and libxkbcommon-x11 that the backend
// calls, as pointers into the libraries, which are loaded when a command
// first needs the keymap rather than linked: most commands never type.
#pragma once

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace drovane::platform::linux_desktop {

#define DROVANE_XKB_FUNCTIONS(X)                                                          \
    X(xkb_context_new) X(xkb_context_unref) X(xkb_keymap_unref) X(xkb_keymap_min_keycode) \
    X(xkb_keymap_max_keycode) X(xkb_keymap_num_layouts_for_key)                           \
    X(xkb_keymap_num_levels_for_key) X(xkb_keymap_key_get_mods_for_level)                 \
    X(xkb_keymap_key_get_syms_by_level) X(xkb_keysym_to_utf32) X(xkb_utf32_to_keysym)

#define DROVANE_XKB_X11_FUNCTIONS(X)                                     \
    X(xkb_x11_setup_xkb_extension) X(xkb_x11_get_core_keyboard_device_id) \
    X(xkb_x11_keymap_new_from_device)

struct XkbFunctions {
    // False when either library or one of its functions is missing: every
    // function then answers as for a server without XKB.
    bool usable = false;
#define DROVANE_XKB_SLOT(name) decltype(&::name) name = nullptr;
    DROVANE_XKB_FUNCTIONS(DROVANE_XKB_SLOT)
    DROVANE_XKB_X11_FUNCTIONS(DROVANE_XKB_SLOT)
#undef DROVANE_XKB_SLOT
};

// The functions, binding them on the first call.
const XkbFunctions& xkbFunctions();

}  // namespace drovane::platform::linux_desktop
