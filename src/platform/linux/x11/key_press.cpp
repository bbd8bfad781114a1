// Fake key events and whole strokes.
#include "platform/linux/x11/key_press.h"

#include <xcb/xtest.h>

#include <unistd.h>

#include "platform/linux/x11/own_window.h"

namespace drovane::platform::linux_desktop {

namespace {

// A key press stamped later than a server time taken before it: X times are
// whole milliseconds.
constexpr useconds_t kStampGapUs = 1500;

}  // namespace

void fakeKey(Display& d, xcb_keycode_t code, KeyState state) {
    xcb_test_fake_input(d.connection, state == KeyState::down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

std::optional<xcb_timestamp_t> pressStroke(Display& d, const Keymap& keymap, KeyStroke stroke, Stamp stamp) {
    for (size_t bit = 0; bit < 8; ++bit)
        if (stroke.modifiers & (1u << bit)) fakeKey(d, keymap.modifierKeys[bit], KeyState::down);
    std::optional<xcb_timestamp_t> before;
    if (stamp == Stamp::yes) {
        before = serverTime(d);
        usleep(kStampGapUs);
    }
    fakeKey(d, stroke.keycode, KeyState::down);
    fakeKey(d, stroke.keycode, KeyState::up);
    for (size_t bit = 8; bit-- > 0;)
        if (stroke.modifiers & (1u << bit)) fakeKey(d, keymap.modifierKeys[bit], KeyState::up);
    return before;
}

}  // namespace drovane::platform::linux_desktop
