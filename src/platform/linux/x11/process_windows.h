// The windows of one process on the X display (process_windows.h one folder
// up says what each answers). Each works on the lazily opened display and
// answers "nothing" when there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/process_windows.h"
#include "platform/value.h"

namespace drovane::platform::linux_desktop::x11 {

// Whether the window that the window manager names active belongs to `pid`
// (its _NET_WM_PID).
bool ownsActiveWindow(int32_t pid);

// Activates (client message _NET_ACTIVE_WINDOW, source indication 2) and
// raises the topmost managed window of `pid`; false when it has none.
bool activateTopWindow(int32_t pid);

// Brings the application of `pid` forward: once the window manager has
// handled what it was asked before (such as activating one of the process's
// windows just now), nothing when the process owns the active window, else
// its topmost window is activated. False when it has no window.
bool bringProcessForward(int32_t pid);

// Activates and raises the managed window of `pid` whose frame origin (with
// the window manager's decorations) is nearest to `origin`, within
// `tolerance` on each axis; false when none is that near.
bool activateWindowNear(int32_t pid, Point origin, double tolerance);

// The viewable managed windows of `pid` whose geometry could be read, front
// to back, with their titles.
std::vector<ProcessWindow> processWindows(int32_t pid);

// Activates and raises window `id` when it is still a managed window of
// `pid`; false otherwise.
bool activateProcessWindow(int32_t pid, uint32_t id);

// The frame (decorations included, root coordinates) of the topmost viewable
// managed window of `pid` that contains `at`, if any.
std::optional<Rect> topWindowFrameAt(int32_t pid, Point at);

}  // namespace drovane::platform::linux_desktop::x11
