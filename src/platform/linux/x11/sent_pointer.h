// Pointer events for one process, sent (SendEvent) to its window.
//
// They come as the server would deliver them: EnterNotify before the first
// event in a window, MotionNotify whenever the pointer moves (so a drag is a
// drag, and a click, press and release at one place, is not), increasing
// timestamps,
// the held buttons in their state, and the window a button went down in kept
// while it is held, as a grab would.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// Where the events for one process went last, and the buttons held there.
struct SentPointer {
    xcb_window_t window = XCB_NONE;
    int16_t rootX = 0;
    int16_t rootY = 0;
    uint16_t held = 0;
};

// Sends the event at root point (x, y) to the topmost window of `pid` that
// contains it, to its deepest child window there; a point outside every
// window of the process gets nothing.
void sendPointerEvent(Display& d, const InputEvent& event, int32_t pid, int16_t x, int16_t y);

}  // namespace drovane::platform::linux_desktop
