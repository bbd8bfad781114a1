// The seam's input: postEvents hands each event to the pointer or the
// keyboard side of the desktop the tool runs on, for the whole desktop or
// for one process.
#include <xcb/xproto.h>

#include "platform/linux/desktop.h"
#include "platform/linux/process_windows.h"
#include "platform/linux/wayland/devices.h"
#include "platform/linux/wayland/input.h"
#include "platform/linux/wayland/state.h"
#include "platform/linux/x11/display.h"
#include "platform/linux/x11/keyboard.h"
#include "platform/linux/x11/pointer.h"
#include "platform/linux/x11/typing.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

bool isKeyEvent(const InputEvent& event) {
    return event.type == EventType::keyDown || event.type == EventType::keyUp;
}

// Whether the display can make the event: keys and events for the whole
// desktop go through XTEST; pointer events for one process are sent to its
// window, which any X client can do.
bool canMake(const Display& d, const InputEvent& event, Target target) {
    return d.xtest || (target.process && !isKeyEvent(event));
}

// On Wayland the compositor routes input by focus and pointer alone: events
// for one process go out once its window is the active one, and not at all
// when it has none.
bool postWaylandEvents(std::span<const InputEvent> events, Target target) {
    Compositor* c = compositor();
    if (!c || !readyDevices(*c)) return false;
    if (target.process && !bringProcessForward(*target.process)) return false;
    for (const InputEvent& event : events) {
        if (isKeyEvent(event)) {
            postWaylandKeyEvent(*c, event);
        } else {
            postWaylandPointerEvent(*c, event);
        }
    }
    return true;
}

}  // namespace

// All or none: without a display, or with events that need XTEST on a
// server without it, nothing is posted and the answer is false. Once a
// display can make them, every event is posted, in order; whether a process
// had a window under the point, or let its window become active for keys, is
// not known here (such events go nowhere).
bool postEvents(std::span<const InputEvent> events, Target target) {
    if (desktopKind() == DesktopKind::wayland) return postWaylandEvents(events, target);
    Display* d = display();
    if (!d) return false;
    for (const InputEvent& event : events)
        if (!canMake(*d, event, target)) return false;
    for (const InputEvent& event : events) {
        if (isKeyEvent(event)) {
            postKeyEvent(*d, event, target.process);
        } else {
            postPointerEvent(*d, event, target.process);
        }
    }
    return true;
}

std::optional<Point> pointerPosition() {
    if (desktopKind() == DesktopKind::wayland) return waylandState().pointerSet;
    Display* d = display();
    if (!d) return std::nullopt;
    Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(d->connection, xcb_query_pointer(d->connection, d->root), nullptr));
    if (!pointer) return std::nullopt;
    return Point{static_cast<double>(pointer->root_x), static_cast<double>(pointer->root_y)};
}

void textTypingBegins(std::string_view text) {
    if (desktopKind() == DesktopKind::wayland) {
        beginWaylandTyping(text);
    } else {
        beginTyping(text);
    }
}

void textTypingEnds() {
    if (desktopKind() == DesktopKind::wayland) {
        endWaylandTyping();
    } else {
        endTyping();
    }
}

}  // namespace drovane::platform
