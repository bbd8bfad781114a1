// Named keys and modifiers as keysyms, looked up in the current keymap.
#include "platform/linux/x11/named_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>
#include <vector>

#include "platform/linux/x11/keymap.h"

namespace drovane::platform::linux_desktop {

namespace {

// The modifiers as the keys held around a key, in the order they go down:
// Command is the Super key, Option the Alt key.
constexpr std::pair<Modifiers, uint32_t> kModifierKeys[] = {
    {kControl, XKB_KEY_Control_L},
    {kOption, XKB_KEY_Alt_L},
    {kShift, XKB_KEY_Shift_L},
    {kCommand, XKB_KEY_Super_L},
};

}  // namespace

uint32_t keysymOfKey(Key key) {
    switch (key) {
        case Key::returnKey: return XKB_KEY_Return;
        case Key::tab: return XKB_KEY_Tab;
        case Key::space: return XKB_KEY_space;
        case Key::deleteBackward: return XKB_KEY_BackSpace;
        case Key::escape: return XKB_KEY_Escape;
        case Key::leftArrow: return XKB_KEY_Left;
        case Key::rightArrow: return XKB_KEY_Right;
        case Key::downArrow: return XKB_KEY_Down;
        case Key::upArrow: return XKB_KEY_Up;
        case Key::pageUp: return XKB_KEY_Prior;
        case Key::pageDown: return XKB_KEY_Next;
        case Key::home: return XKB_KEY_Home;
        case Key::end: return XKB_KEY_End;
        case Key::forwardDelete: return XKB_KEY_Delete;
    }
    return XKB_KEY_NoSymbol;
}

void pressNamedKey(Display& d, Key key, Modifiers modifiers, KeyState state) {
    const Keymap& keymap = currentKeymap(d);
    if (!keymap.loaded) return;
    const auto found = keymap.byKeysym.find(keysymOfKey(key));
    if (found == keymap.byKeysym.end()) return;
    std::vector<xcb_keycode_t> held;
    for (const auto& [bit, keysym] : kModifierKeys) {
        if (!(modifiers & bit)) continue;
        const auto modifier = keymap.byKeysym.find(keysym);
        if (modifier != keymap.byKeysym.end()) held.push_back(modifier->second.keycode);
    }
    if (state == KeyState::down) {
        for (const xcb_keycode_t code : held) fakeKey(d, code, KeyState::down);
        fakeKey(d, found->second.keycode, KeyState::down);
    } else {
        fakeKey(d, found->second.keycode, KeyState::up);
        for (size_t i = held.size(); i-- > 0;) fakeKey(d, held[i], KeyState::up);
    }
}

}  // namespace drovane::platform::linux_desktop
