// Making pointer and key events on the virtual devices.
#include "platform/linux/wayland/input.h"

#include <linux/input-event-codes.h>

#include <wayland-client-protocol.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/linux/wayland/devices.h"
#include "platform/linux/text.h"
#include "platform/linux/wayland/state.h"
#include "platform/linux/wheel.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

// What one wheel line scrolls in a wl_pointer axis value, as a mouse wheel
// of libinput reports it.
constexpr double kAxisPerLine = 15;

// A whole pixel of the layout, held inside it.
uint32_t pixelIn(double v, double origin, double extent) {
    if (std::isnan(v)) return 0;
    const double at = std::floor(v) - origin;
    if (at <= 0) return 0;
    if (at >= extent - 1) return static_cast<uint32_t>(extent - 1);
    return static_cast<uint32_t>(at);
}

void moveTo(Compositor& c, Point at) {
    const Rect layout = layoutOf(c);
    if (layout.width < 1 || layout.height < 1) return;
    const uint32_t x = pixelIn(at.x, layout.x, layout.width);
    const uint32_t y = pixelIn(at.y, layout.y, layout.height);
    zwlr_virtual_pointer_v1_motion_absolute(c.pointer, eventTime(), x, y, static_cast<uint32_t>(layout.width),
                                            static_cast<uint32_t>(layout.height));
    zwlr_virtual_pointer_v1_frame(c.pointer);
    waylandState().pointerSet = Point{layout.x + x, layout.y + y};
}

// A motion to where the pointer is already would still reach the
// application, and one between a press and its release makes a drag.
void moveForButton(Compositor& c, Point at) {
    const std::optional<Point>& set = waylandState().pointerSet;
    if (set && set->x == std::floor(at.x) && set->y == std::floor(at.y)) return;
    moveTo(c, at);
}

void button(Compositor& c, uint32_t code, bool down) {
    zwlr_virtual_pointer_v1_button(c.pointer, eventTime(), code,
                                   down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(c.pointer);
}

// One discrete step per frame: toolkits read a frame of several steps as
// one (GTK 4) or as a smooth amount (GTK 3).
void wheel(Compositor& c, int32_t pixels) {
    const int32_t lines = wheelLines(pixels);
    // Positive pixels scroll up; positive axis values scroll down.
    const int32_t step = lines > 0 ? -1 : 1;
    for (int32_t i = 0; i < std::abs(lines); ++i) {
        zwlr_virtual_pointer_v1_axis_source(c.pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
        zwlr_virtual_pointer_v1_axis_discrete(c.pointer, eventTime(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                              wl_fixed_from_double(step * kAxisPerLine), step);
        zwlr_virtual_pointer_v1_frame(c.pointer);
        flush(c);
    }
}

void key(Compositor& c, uint32_t code, bool down) {
    zwp_virtual_keyboard_v1_key(c.keyboard, eventTime(), code,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

constexpr struct {
    Modifiers bit;
    uint32_t key;
} kModifierKeys[] = {{kShift, kShiftKey}, {kControl, kControlKey}, {kOption, kAltKey}, {kCommand, kSuperKey}};

// Modifiers first, then the key; released in the reverse order. The
// modifier state is also set outright, as the keys alone leave it to the
// compositor's reading of the keymap.
void namedKey(Compositor& c, Key k, std::optional<Modifiers> modifiers, bool down) {
    const Modifiers held = modifiers.value_or(0);
    if (down) {
        for (const auto& m : kModifierKeys)
            if (held & m.bit) key(c, m.key, true);
        if (modifiers) zwp_virtual_keyboard_v1_modifiers(c.keyboard, modifierMask(held), 0, 0, 0);
        key(c, keyOf(k), true);
    } else {
        key(c, keyOf(k), false);
        for (auto m = std::rbegin(kModifierKeys); m != std::rend(kModifierKeys); ++m)
            if (held & m->bit) key(c, m->key, false);
        if (modifiers) zwp_virtual_keyboard_v1_modifiers(c.keyboard, 0, 0, 0, 0);
    }
}

// The characters that need spare keys, in the order they come from
// `from` on, each once, as many as one keymap holds.
std::vector<char32_t> sparesFrom(std::u32string_view text) {
    std::vector<char32_t> spares;
    for (const char32_t c : text) {
        if (spares.size() == kSpareKeys) break;
        if (!typable(c) || hasFixedKey(c) || std::find(spares.begin(), spares.end(), c) != spares.end()) continue;
        spares.push_back(c);
    }
    return spares;
}

// The key of `c`, uploading a keymap with it (and the characters of the
// text that come after it) when the current one lacks it.
std::optional<uint32_t> keyFor(Compositor& c, char32_t character) {
    if (!typable(character)) return std::nullopt;
    if (c.keymap) {
        const auto found = c.keymap->keyOf.find(character);
        if (found != c.keymap->keyOf.end()) return found->second;
    }
    WaylandTyping& typing = waylandState().typing;
    std::vector<char32_t> spares;
    if (typing.active) {
        const size_t at = typing.text.find(character, typing.cursor);
        if (at != std::u32string::npos) {
            typing.cursor = at;
            spares = sparesFrom(std::u32string_view(typing.text).substr(at));
        }
    }
    if (spares.empty()) spares.push_back(character);
    if (!uploadKeymap(c, keymapWith(spares))) return std::nullopt;
    const auto found = c.keymap->keyOf.find(character);
    if (found == c.keymap->keyOf.end()) return std::nullopt;
    return found->second;
}

void typeCharacters(Compositor& c, std::u16string_view units) {
    for (const char32_t character : codePointsOf(units)) {
        const std::optional<uint32_t> code = keyFor(c, character);
        if (!code) continue;
        key(c, *code, true);
        key(c, *code, false);
        flush(c);
    }
}

}  // namespace

void postWaylandPointerEvent(Compositor& c, const InputEvent& event) {
    switch (event.type) {
        case EventType::mouseMoved:
        case EventType::leftMouseDragged: moveTo(c, event.at); break;
        case EventType::leftMouseDown:
        case EventType::leftMouseUp:
        case EventType::rightMouseDown:
        case EventType::rightMouseUp: {
            moveForButton(c, event.at);
            const bool left = event.type == EventType::leftMouseDown || event.type == EventType::leftMouseUp;
            const bool down = event.type == EventType::leftMouseDown || event.type == EventType::rightMouseDown;
            button(c, left ? BTN_LEFT : BTN_RIGHT, down);
            break;
        }
        case EventType::scrollWheel:
            moveForButton(c, event.at);
            wheel(c, event.wheel);
            break;
        default: break;
    }
    flush(c);
}

void postWaylandKeyEvent(Compositor& c, const InputEvent& event) {
    const bool down = event.type == EventType::keyDown;
    if (event.key) {
        namedKey(c, *event.key, event.modifiers, down);
    } else if (down) {
        typeCharacters(c, std::u16string_view(event.text.data(), event.text.size()));
    }
    flush(c);
}

void beginWaylandTyping(std::string_view text) {
    WaylandTyping& typing = waylandState().typing;
    typing.active = true;
    typing.text = codePointsOfUtf8(text);
    typing.cursor = 0;
}

void endWaylandTyping() { waylandState().typing = WaylandTyping{}; }

}  // namespace drovane::platform::linux_desktop
