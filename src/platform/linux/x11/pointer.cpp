// Pointer events for the whole desktop through XTEST, and the choice
// between that and sending them to one process.
#include "platform/linux/x11/pointer.h"

#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/linux/x11/own_window.h"
#include "platform/linux/x11/sent_pointer.h"
#include "platform/linux/x11/windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// Positions on the X screen are whole pixels within 16 bits.
int16_t pixelOf(double v) {
    if (std::isnan(v)) return 0;
    const double floored = std::floor(v);
    if (floored <= -32768) return -32768;
    if (floored >= 32767) return 32767;
    return static_cast<int16_t>(floored);
}

void fakeMotion(Display& d, int16_t x, int16_t y) {
    xcb_test_fake_input(d.connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, d.root, x, y, 0);
}

// Moves the pointer to a button event's place unless it is there already: a
// motion to where it is still reaches the client, and one between a press
// and its release makes a click a drag.
void moveForButton(Display& d, int16_t x, int16_t y) {
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(d.connection, xcb_query_pointer(d.connection, d.root), nullptr));
    if (pointer && pointer->root_x == x && pointer->root_y == y) return;
    fakeMotion(d, x, y);
}

void fakeButton(Display& d, uint8_t button, ButtonState state) {
    xcb_test_fake_input(d.connection, state == ButtonState::down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A window manager that acts on clicks in windows (focus, raise) holds a
    // passive grab that freezes the pointer at each press until it has
    // looked at the press and handed it on; input sent meanwhile comes out
    // of order, so a release could overtake its press.
    if (state == ButtonState::down) waitForWindowManager(d);
}

void fakePointerEvent(Display& d, const InputEvent& event, int16_t x, int16_t y) {
    if (!d.xtest) return;
    const bool scroll = event.type == EventType::scrollWheel;
    const ButtonChange change = buttonChangeOf(event.type);
    if (scroll || change.button != 0) {
        moveForButton(d, x, y);
    } else {
        fakeMotion(d, x, y);
    }
    if (scroll) {
        const int32_t lines = wheelLines(event.wheel);
        const uint8_t button = lines > 0 ? kWheelUp : kWheelDown;
        for (int32_t i = 0; i < std::abs(lines); ++i) {
            fakeButton(d, button, ButtonState::down);
            fakeButton(d, button, ButtonState::up);
        }
    } else if (change.button != 0) {
        fakeButton(d, change.button, change.state);
    }
    xcb_flush(d.connection);
}

// Whether the topmost managed window whose frame contains the point is one
// of the process's.
bool ownsTopWindowAt(Display& d, int32_t pid, Point at) {
    for (const ManagedWindow& window : managedWindows(d, WithText::no)) {
        if (window.frame && frameContains(*window.frame, at)) return window.pid == pid;
    }
    return false;
}

}  // namespace

ButtonChange buttonChangeOf(EventType type) {
    switch (type) {
        case EventType::leftMouseDown: return {kLeftButton, ButtonState::down};
        case EventType::leftMouseUp: return {kLeftButton, ButtonState::up};
        case EventType::rightMouseDown: return {kRightButton, ButtonState::down};
        case EventType::rightMouseUp: return {kRightButton, ButtonState::up};
        default: return {};
    }
}

void postPointerEvent(Display& d, const InputEvent& event, std::optional<int32_t> pid) {
    const int16_t x = pixelOf(event.at.x);
    const int16_t y = pixelOf(event.at.y);
    // Toolkits that read the wheel through XInput 2 (Qt) take no wheel sent
    // to a window, only one from a device: where the process's window is the
    // one on top at the point, the wheel goes through XTEST, which reaches
    // that window alone all the same.
    const bool fromDevice = !pid || (event.type == EventType::scrollWheel && d.xtest &&
                                     ownsTopWindowAt(d, *pid, Point{static_cast<double>(x),
                                                                    static_cast<double>(y)}));
    if (fromDevice) {
        fakePointerEvent(d, event, x, y);
    } else {
        sendPointerEvent(d, event, *pid, x, y);
    }
}

}  // namespace drovane::platform::linux_desktop
