// The user time of the active application, which tells that it read a key.
//
// Toolkits write the server time of the last key press they handled into the
// active window's _NET_WM_USER_TIME (or on the window its
// _NET_WM_USER_TIME_WINDOW names).
#pragma once

#include <xcb/xcb.h>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// Whether the active application's user time passes `after` within a
// patience of two seconds; false at once when there is no active window, or
// when its window was seen before to carry no user time at all.
bool userTimePassed(Display& d, xcb_timestamp_t after);

}  // namespace drovane::platform::linux_desktop
