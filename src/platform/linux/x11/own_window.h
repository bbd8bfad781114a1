// An unmapped window of the tool's own, for the server's time and the window
// manager's answers.
//
// It reports changes of its properties: a property changed on it tells the
// server's time, and the window manager's answer to a question about it
// tells that the manager has handled everything sent before the question.
#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

xcb_window_t ownWindow(Display& d);

// The server's time now: one round trip.
std::optional<xcb_timestamp_t> serverTime(Display& d);

// Waits (at most a fraction of a second) until the window manager has
// handled the events that reached it so far; at once when there is none, or
// it does not answer frame-extent requests.
void waitForWindowManager(Display& d);

}  // namespace drovane::platform::linux_desktop
