// The XKB functions the backend calls, defined here so that the program
// need not link libxkbcommon: each forwards to the library, loaded on the
// first call. Without the libraries they answer as for a server without
// XKB: no context, no keymap, no extension, no symbol.
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/linux/loader/xkb_functions.h"

namespace {

using drovane::platform::linux_desktop::XkbFunctions;
using drovane::platform::linux_desktop::xkbFunctions;

constexpr int32_t kNoDevice = -1;
constexpr int kNoExtension = 0;

}  // namespace

xkb_context* xkb_context_new(xkb_context_flags flags) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_context_new(flags) : nullptr;
}

void xkb_context_unref(xkb_context* context) {
    const XkbFunctions& f = xkbFunctions();
    if (f.usable) f.xkb_context_unref(context);
}

void xkb_keymap_unref(xkb_keymap* keymap) {
    const XkbFunctions& f = xkbFunctions();
    if (f.usable) f.xkb_keymap_unref(keymap);
}

xkb_keycode_t xkb_keymap_min_keycode(xkb_keymap* keymap) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_min_keycode(keymap) : 0;
}

xkb_keycode_t xkb_keymap_max_keycode(xkb_keymap* keymap) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_max_keycode(keymap) : 0;
}

xkb_layout_index_t xkb_keymap_num_layouts_for_key(xkb_keymap* keymap, xkb_keycode_t key) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_num_layouts_for_key(keymap, key) : 0;
}

xkb_level_index_t xkb_keymap_num_levels_for_key(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_num_levels_for_key(keymap, key, layout) : 0;
}

size_t xkb_keymap_key_get_mods_for_level(xkb_keymap* keymap, xkb_keycode_t key,
                                         xkb_layout_index_t layout, xkb_level_index_t level,
                                         xkb_mod_mask_t* masks_out, size_t masks_size) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks_out,
                                                          masks_size)
                    : 0;
}

int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                     xkb_layout_index_t layout, xkb_level_index_t level,
                                     const xkb_keysym_t** syms_out) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, syms_out) : 0;
}

uint32_t xkb_keysym_to_utf32(xkb_keysym_t keysym) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_keysym_to_utf32(keysym) : 0;
}

xkb_keysym_t xkb_utf32_to_keysym(uint32_t ucs) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_utf32_to_keysym(ucs) : XKB_KEY_NoSymbol;
}

int xkb_x11_setup_xkb_extension(xcb_connection_t* connection, uint16_t major_xkb_version,
                                uint16_t minor_xkb_version,
                                xkb_x11_setup_xkb_extension_flags flags,
                                uint16_t* major_xkb_version_out, uint16_t* minor_xkb_version_out,
                                uint8_t* base_event_out, uint8_t* base_error_out) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_x11_setup_xkb_extension(connection, major_xkb_version,
                                                    minor_xkb_version, flags,
                                                    major_xkb_version_out, minor_xkb_version_out,
                                                    base_event_out, base_error_out)
                    : kNoExtension;
}

int32_t xkb_x11_get_core_keyboard_device_id(xcb_connection_t* connection) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_x11_get_core_keyboard_device_id(connection) : kNoDevice;
}

xkb_keymap* xkb_x11_keymap_new_from_device(xkb_context* context, xcb_connection_t* connection,
                                           int32_t device_id, xkb_keymap_compile_flags flags) {
    const XkbFunctions& f = xkbFunctions();
    return f.usable ? f.xkb_x11_keymap_new_from_device(context, connection, device_id, flags)
                    : nullptr;
}
