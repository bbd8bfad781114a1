// The windows of one process, as the accessibility side and activation ask
// about them. Each works on the lazily opened display and answers "nothing"
// when there is none.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/value.h"

namespace drovane::platform::linux_desktop {

// Whether the window that the window manager names active belongs to `pid`
// (its _NET_WM_PID).
bool ownsActiveWindow(int32_t pid);

// Activates (client message _NET_ACTIVE_WINDOW, source indication 2) and
// raises the topmost managed window of `pid`; false when it has none.
bool activateTopWindow(int32_t pid);

// Activates and raises the managed window of `pid` whose frame origin (with
// the window manager's decorations) is nearest to `origin`, within
// `tolerance` on each axis; false when none is that near.
bool activateWindowNear(int32_t pid, Point origin, double tolerance);

// The frame (decorations included, root coordinates) of the topmost viewable
// managed window of `pid` that contains `at`, if any.
std::optional<Rect> topWindowFrameAt(int32_t pid, Point at);

}  // namespace drovane::platform::linux_desktop
