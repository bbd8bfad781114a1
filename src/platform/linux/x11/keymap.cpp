// Reading the keymap through XKB into the tables of keymap.h.
#include "platform/linux/x11/keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "platform/linux/x11/state.h"
#include "platform/linux/x11/xkb_protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr uint8_t kLockBit = 1 << 1;

struct FreeKeymap {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};

// The reader of the display's connection, set up on first use; it goes
// with the connection.
KeymapReader& readerOf(Display& d) {
    KeymapReader& reader = xState().keymap;
    if (reader.setUp) return reader;
    reader.setUp = true;
    uint8_t firstEvent = 0;
    if (!xkb_x11_setup_xkb_extension(d.connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
                                     XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                     &firstEvent, nullptr))
        return reader;
    reader.device = xkb_x11_get_core_keyboard_device_id(d.connection);
    reader.context.reset(xkb_context_new(static_cast<xkb_context_flags>(
        XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (reader.device < 0 || !reader.context) return reader;
    // A client that set up XKB is no longer told of a new keyboard by the
    // core MappingNotify, so it asks for the XKB notifications itself.
    constexpr uint16_t kEvents =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr uint16_t kParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                XCB_XKB_MAP_PART_MODIFIER_MAP;
    xcb_xkb_select_events(d.connection, static_cast<xcb_xkb_device_spec_t>(reader.device),
                          kEvents, 0, kEvents, kParts, kParts, nullptr);
    d.xkbFirstEvent = firstEvent;
    reader.usable = true;
    return reader;
}

// The keys of the modifier map: for each real modifier the first key that
// sets it, and every key that sets any (none of which is spare).
struct ModifierMap {
    std::array<xcb_keycode_t, 8> first{};
    std::vector<xcb_keycode_t> all;
};

ModifierMap modifierMapOf(Display& d) {
    ModifierMap map;
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(d.connection, xcb_get_modifier_mapping(d.connection), nullptr));
    if (!mapping) return map;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int m = 0; m < 8; ++m) {
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t code = codes[m * perModifier + k];
            if (code == 0) continue;
            if (map.first[static_cast<size_t>(m)] == 0) map.first[static_cast<size_t>(m)] = code;
            map.all.push_back(code);
        }
    }
    return map;
}

// The modifiers of the first way to reach a level that can be pressed: every
// bit has a key, and Lock is not among them (it would stay on).
bool pressableModifiers(xkb_keymap* km, xkb_keycode_t key, xkb_level_index_t level,
                        const std::array<xcb_keycode_t, 8>& keys, uint8_t* out) {
    xkb_mod_mask_t masks[8];
    const size_t n = xkb_keymap_key_get_mods_for_level(km, key, 0, level, masks, 8);
    bool found = false;
    uint8_t best = 0;
    for (size_t i = 0; i < n; ++i) {
        if (masks[i] > 0xff) continue;  // needs a modifier beyond the eight real ones
        const auto mask = static_cast<uint8_t>(masks[i]);
        if (mask & kLockBit) continue;
        bool pressable = true;
        for (int bit = 0; bit < 8; ++bit)
            if ((mask & (1 << bit)) && keys[static_cast<size_t>(bit)] == 0) pressable = false;
        if (!pressable) continue;
        if (!found || std::popcount(mask) < std::popcount(best)) best = mask;
        found = true;
    }
    *out = best;
    return found;
}

template <typename Key>
void keep(std::unordered_map<Key, KeyStroke>& table, Key key, KeyStroke stroke) {
    auto [at, inserted] = table.try_emplace(key, stroke);
    // The way with fewer modifiers wins; among equals the first key.
    if (!inserted && std::popcount(stroke.modifiers) < std::popcount(at->second.modifiers))
        at->second = stroke;
}

void load(Display& d, KeymapReader& reader) {
    Keymap& keymap = reader.keymap;
    keymap = Keymap{};
    keymap.loadedAtChange = d.keymapChanges;
    std::unique_ptr<xkb_keymap, FreeKeymap> km(xkb_x11_keymap_new_from_device(
        reader.context.get(), d.connection, reader.device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!km) return;
    const ModifierMap modifiers = modifierMapOf(d);
    keymap.modifierKeys = modifiers.first;
    const auto isModifierKey = [&](xcb_keycode_t code) {
        return std::find(modifiers.all.begin(), modifiers.all.end(), code) != modifiers.all.end();
    };
    const xkb_keycode_t first = xkb_keymap_min_keycode(km.get());
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(km.get()), 255);
    for (xkb_keycode_t key = first; key <= last; ++key) {
        const auto code = static_cast<xcb_keycode_t>(key);
        bool anySymbol = false;
        // The first group only: the one the keyboard is in on a desktop that
        // has not been switched to another layout.
        const xkb_level_index_t levels =
            xkb_keymap_num_layouts_for_key(km.get(), key) > 0
                ? xkb_keymap_num_levels_for_key(km.get(), key, 0)
                : 0;
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(km.get(), key, 0, level, &syms);
            if (count > 0) anySymbol = true;
            if (count != 1) continue;
            uint8_t levelModifiers = 0;
            if (!pressableModifiers(km.get(), key, level, keymap.modifierKeys, &levelModifiers))
                continue;
            const KeyStroke stroke{code, levelModifiers};
            keep<uint32_t>(keymap.byKeysym, syms[0], stroke);
            if (const char32_t cp = xkb_keysym_to_utf32(syms[0]); cp != 0)
                keep<char32_t>(keymap.byCodePoint, cp, stroke);
        }
        if (!anySymbol && !isModifierKey(code))
            keymap.spare.push_back(code);
    }
    keymap.loaded = true;
}

}  // namespace

const Keymap& currentKeymap(Display& d) {
    KeymapReader& reader = readerOf(d);
    if (!reader.usable) {
        reader.keymap = Keymap{};
        return reader.keymap;
    }
    drainEvents(d);
    if (!reader.keymap.loaded || reader.keymap.loadedAtChange != d.keymapChanges) load(d, reader);
    return reader.keymap;
}

int32_t keyboardDevice(Display& d) {
    const KeymapReader& reader = readerOf(d);
    return reader.usable ? reader.device : -1;
}

uint32_t keysymOf(char32_t cp) { return xkb_utf32_to_keysym(cp); }

}  // namespace drovane::platform::linux_desktop
