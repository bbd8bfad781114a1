// Finding the window of one process under a point, and the events sent
// to it.
#include "platform/linux/x11/sent_pointer.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/linux/x11/pointer.h"
#include "platform/linux/x11/state.h"
#include "platform/linux/x11/windows.h"

namespace drovane::platform::linux_desktop {

namespace {

// A window and a point in it.
struct WindowPoint {
    xcb_window_t window = XCB_NONE;
    int16_t x = 0;
    int16_t y = 0;
};

SentPointer& sent() { return xState().sent; }

uint16_t buttonMask(uint8_t button) {
    return static_cast<uint16_t>(XCB_BUTTON_MASK_1 << (button - 1));
}

// A timestamp for an event sent to one window, in the server's clock
// (milliseconds), later than every one before it: toolkits expect that of
// real input.
uint32_t nextEventTime(Display& d) {
    // The X server's clock is milliseconds of the monotonic clock on this
    // machine, so the two agree.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                    static_cast<uint64_t>(now.tv_nsec) / 1000000);
    if (static_cast<int32_t>(ms - d.lastEventTime) <= 0) ms = d.lastEventTime + 1;
    d.lastEventTime = ms;
    return ms;
}

// The deepest window of the client under the root point; its toolkit may
// have child windows of its own.
WindowPoint deepestAt(Display& d, xcb_window_t client, int16_t rootX, int16_t rootY) {
    WindowPoint target{client, 0, 0};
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

std::optional<WindowPoint> targetOf(Display& d, int32_t pid, int16_t rootX, int16_t rootY) {
    if (sent().held != 0 && sent().window != XCB_NONE) {
        // A held button keeps the window it went down in, as a grab would.
        Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
            d.connection, xcb_translate_coordinates(d.connection, d.root, sent().window, rootX, rootY),
            nullptr));
        if (at) return WindowPoint{sent().window, at->dst_x, at->dst_y};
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
Event pointerEvent(Display& d, uint8_t type, const WindowPoint& t, int16_t rootX, int16_t rootY) {
    Event e{};
    e.response_type = type;
    e.time = nextEventTime(d);
    e.root = d.root;
    e.event = t.window;
    e.root_x = rootX;
    e.root_y = rootY;
    e.event_x = t.x;
    e.event_y = t.y;
    e.state = sent().held;  // before this event, as X reports it
    return e;
}

void sendCrossing(Display& d, const WindowPoint& t, int16_t rootX, int16_t rootY) {
    auto e = pointerEvent<xcb_enter_notify_event_t>(d, XCB_ENTER_NOTIFY, t, rootX, rootY);
    e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    e.mode = XCB_NOTIFY_MODE_NORMAL;
    e.same_screen_focus = 0x02;  // same screen
    sendTo(d, t.window, &e);
}

void sendMotion(Display& d, const WindowPoint& t, int16_t rootX, int16_t rootY) {
    auto e = pointerEvent<xcb_motion_notify_event_t>(d, XCB_MOTION_NOTIFY, t, rootX, rootY);
    e.detail = XCB_MOTION_NORMAL;
    e.same_screen = 1;
    sendTo(d, t.window, &e);
}

void sendButton(Display& d, const WindowPoint& t, int16_t rootX, int16_t rootY, uint8_t button,
                ButtonState state) {
    const bool press = state == ButtonState::down;
    auto e = pointerEvent<xcb_button_press_event_t>(d, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                                                    t, rootX, rootY);
    e.detail = button;
    e.same_screen = 1;
    sendTo(d, t.window, &e);
    // Wheel buttons are never held.
    if (button >= kWheelUp) return;
    if (press) {
        sent().held |= buttonMask(button);
    } else {
        sent().held &= static_cast<uint16_t>(~buttonMask(button));
    }
}

// Toolkits take pointer events only from a pointer that is in the window and
// has moved there. A motion to where the pointer already is would come
// between a press and its release, which toolkits take for a drag.
void arriveAt(Display& d, const WindowPoint& t, int16_t rootX, int16_t rootY) {
    SentPointer& last = sent();
    const bool entering = t.window != last.window;
    if (entering) {
        last.window = t.window;
        sendCrossing(d, t, rootX, rootY);
    }
    if (entering || rootX != last.rootX || rootY != last.rootY) sendMotion(d, t, rootX, rootY);
    last.rootX = rootX;
    last.rootY = rootY;
}

}  // namespace

void sendPointerEvent(Display& d, const InputEvent& event, int32_t pid, int16_t x, int16_t y) {
    const std::optional<WindowPoint> target = targetOf(d, pid, x, y);
    if (!target) {
        drainEvents(d);
        return;
    }
    arriveAt(d, *target, x, y);
    if (event.type == EventType::scrollWheel) {
        const int32_t lines = wheelLines(event.wheel);
        const uint8_t button = lines > 0 ? kWheelUp : kWheelDown;
        for (int32_t i = 0; i < std::abs(lines); ++i) {
            sendButton(d, *target, x, y, button, ButtonState::down);
            sendButton(d, *target, x, y, button, ButtonState::up);
        }
    } else if (const ButtonChange change = buttonChangeOf(event.type); change.button != 0) {
        sendButton(d, *target, x, y, change.button, change.state);
    }
    xcb_flush(d.connection);
    drainEvents(d);
}

}  // namespace drovane::platform::linux_desktop
