#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/linux/x11_input.h"
#include "platform/linux/x11_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// X's buttons.
constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 3;
constexpr uint8_t kWheelUp = 4;
constexpr uint8_t kWheelDown = 5;
constexpr uint8_t kWheelLeft = 6;
constexpr uint8_t kWheelRight = 7;

// Positions on the X screen are whole pixels within 16 bits.
int16_t pixelOf(double v) {
    if (std::isnan(v)) return 0;
    const double floored = std::floor(v);
    if (floored <= -32768) return -32768;
    if (floored >= 32767) return 32767;
    return static_cast<int16_t>(floored);
}

// What a button event does: press or release which X button, or nothing
// beyond moving the pointer.
struct ButtonChange {
    uint8_t button = 0;  // 0: none
    bool press = false;
};

ButtonChange buttonChangeOf(uint32_t type) {
    switch (type) {
        case kLeftMouseDown: return {kLeftButton, true};
        case kLeftMouseUp: return {kLeftButton, false};
        case kRightMouseDown: return {kRightButton, true};
        case kRightMouseUp: return {kRightButton, false};
        default: return {};
    }
}

uint16_t buttonMask(uint8_t button) {
    return static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button - 1));
}

// ---- The whole desktop: XTEST -------------------------------------------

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

void fakeButton(Display& d, uint8_t button, bool press) {
    xcb_test_fake_input(d.connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A window manager that acts on clicks in windows (focus, raise) holds a
    // passive grab that freezes the pointer at each press until it has
    // looked at the press and handed it on; input sent meanwhile comes out
    // of order, so a release could overtake its press.
    if (press) waitForWindowManager(d);
}

// ---- One process: events sent to its window -----------------------------

// Where events for one process go: its window, the point in it, and the
// buttons held there (the grab a real press would start).
struct SentPointer {
    xcb_window_t window = XCB_NONE;
    uint16_t held = 0;
};
SentPointer sent;

struct Target {
    xcb_window_t window = XCB_NONE;
    int16_t x = 0;  // in the window
    int16_t y = 0;
};

// The deepest window of the client under the root point; its toolkit may
// have child windows of its own.
Target deepestAt(Display& d, xcb_window_t client, int16_t rootX, int16_t rootY) {
    Target target{client, 0, 0};
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            d.connection, xcb_translate_coordinates(d.connection, d.root, target.window, rootX, rootY),
            nullptr));
        if (!at) break;
        target.x = at->dst_x;
        target.y = at->dst_y;
        if (at->child == XCB_NONE) break;
        target.window = at->child;
    }
    return target;
}

std::optional<Target> targetOf(Display& d, int32_t pid, int16_t rootX, int16_t rootY) {
    if (sent.held != 0 && sent.window != XCB_NONE) {
        // A held button keeps the window it went down in, as a grab would.
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            d.connection, xcb_translate_coordinates(d.connection, d.root, sent.window, rootX, rootY),
            nullptr));
        if (at) return Target{sent.window, at->dst_x, at->dst_y};
    }
    const Point point{static_cast<double>(rootX), static_cast<double>(rootY)};
    for (const ManagedWindow& window : windowsOf(d, pid)) {
        if (window.frame && frameContains(*window.frame, point))
            return deepestAt(d, window.id, rootX, rootY);
    }
    return std::nullopt;
}

void sendTo(Display& d, xcb_window_t window, const void* event) {
    // No event mask: the event goes to the client that made the window,
    // whatever it selected, and nowhere else.
    xcb_send_event(d.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   static_cast<const char*>(event));
}

// The fields every pointer event sent to a window carries. Enter, motion and
// button events share their layout up to the state.
template <typename Event>
Event pointerEvent(Display& d, uint8_t type, const Target& t, int16_t rootX, int16_t rootY) {
    Event e{};
    e.response_type = type;
    e.time = nextEventTime(d);
    e.root = d.root;
    e.event = t.window;
    e.root_x = rootX;
    e.root_y = rootY;
    e.event_x = t.x;
    e.event_y = t.y;
    e.state = sent.held;  // before this event, as X reports it
    return e;
}

void sendCrossing(Display& d, const Target& t, int16_t rootX, int16_t rootY) {
    auto e = pointerEvent<xcb_enter_notify_event_t>(d, XCB_ENTER_NOTIFY, t, rootX, rootY);
    e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    e.mode = XCB_NOTIFY_MODE_NORMAL;
    e.same_screen_focus = 0x02;  // same screen
    sendTo(d, t.window, &e);
}

void sendMotion(Display& d, const Target& t, int16_t rootX, int16_t rootY) {
    auto e = pointerEvent<xcb_motion_notify_event_t>(d, XCB_MOTION_NOTIFY, t, rootX, rootY);
    e.detail = XCB_MOTION_NORMAL;
    e.same_screen = 1;
    sendTo(d, t.window, &e);
}

void sendButton(Display& d, const Target& t, int16_t rootX, int16_t rootY, uint8_t button,
                bool press) {
    auto e = pointerEvent<xcb_button_press_event_t>(d, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                                    t, rootX, rootY);
    e.detail = button;
    e.same_screen = 1;
    sendTo(d, t.window, &e);
    // Wheel buttons are never held.
    if (button >= kWheelUp) return;
    if (press) {
        sent.held |= buttonMask(button);
    } else {
        sent.held &= static_cast<uint16_t>(~buttonMask(button));
    }
}

// Toolkits take pointer events only from a pointer that is in the window and
// has moved there.
void arriveAt(Display& d, const Target& t, int16_t rootX, int16_t rootY) {
    if (t.window != sent.window) {
        sent.window = t.window;
        sendCrossing(d, t, rootX, rootY);
    }
    sendMotion(d, t, rootX, rootY);
}

void pressWheel(Display& d, std::optional<Target> target, int16_t x, int16_t y, int32_t lines,
                uint8_t positive, uint8_t negative) {
    const uint8_t button = lines > 0 ? positive : negative;
    for (int32_t i = 0; i < std::abs(lines); ++i) {
        if (target) {
            sendButton(d, *target, x, y, button, true);
            sendButton(d, *target, x, y, button, false);
        } else {
            fakeButton(d, button, true);
            fakeButton(d, button, false);
        }
    }
}

}  // namespace

int32_t wheelLines(int32_t pixels) {
    const int64_t magnitude = std::llabs(static_cast<int64_t>(pixels));
    const int64_t lines =
        std::min<int64_t>((magnitude + kPixelsPerLine - 1) / kPixelsPerLine, kMaxLinesPerScroll);
    return static_cast<int32_t>(pixels < 0 ? -lines : lines);
}

void postPointerEvent(Display& d, const EventData& event, std::optional<int32_t> pid) {
    const int16_t x = pixelOf(event.location.x);
    const int16_t y = pixelOf(event.location.y);
    const bool scroll = event.maker == EventData::Maker::scroll;
    if (!pid) {
        if (!d.xtest) return;
        const ButtonChange change = buttonChangeOf(event.type);
        if (scroll || change.button != 0) {
            moveForButton(d, x, y);
        } else {
            fakeMotion(d, x, y);
        }
        if (scroll) {
            pressWheel(d, std::nullopt, x, y, wheelLines(event.wheel[0]), kWheelUp, kWheelDown);
            pressWheel(d, std::nullopt, x, y, wheelLines(event.wheel[1]), kWheelLeft, kWheelRight);
        } else if (change.button != 0) {
            fakeButton(d, change.button, change.press);
        }
        xcb_flush(d.connection);
        return;
    }
    const std::optional<Target> target = targetOf(d, *pid, x, y);
    if (!target) {
        drainEvents(d);
        return;
    }
    arriveAt(d, *target, x, y);
    if (scroll) {
        pressWheel(d, target, x, y, wheelLines(event.wheel[0]), kWheelUp, kWheelDown);
        pressWheel(d, target, x, y, wheelLines(event.wheel[1]), kWheelLeft, kWheelRight);
    } else if (const ButtonChange change = buttonChangeOf(event.type); change.button != 0) {
        sendButton(d, *target, x, y, change.button, change.press);
    }
    xcb_flush(d.connection);
    drainEvents(d);
}

}  // namespace drovane::platform::linux_desktop
