// The windows of one process, as the accessibility side and activation ask
// about them, on whichever desktop the tool runs (desktop.h): the X11 side
// answers from the window manager's EWMH properties, the Wayland side from
// the compositor. Each answers "nothing" when its desktop cannot be reached.
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/value.h"

namespace drovane::platform::linux_desktop {

// One window of a process, as the accessibility side pairs it with an
// accessible top level.
struct ProcessWindow {
    // The X window, or the compositor's id of the window.
    uint32_t id = 0;
    Rect frame{};   // decorations included, screen coordinates
    Rect client{};  // the application's window alone, screen coordinates
    std::string title;
    // An X client shown by a Wayland compositor through XWayland: its
    // toolkit works as on X11 and reports screen coordinates.
    bool xwayland = false;
};

// Whether the active (focused) window belongs to `pid`.
bool ownsActiveWindow(int32_t pid);

// Activates and raises the topmost window of `pid`; false when it has none.
bool activateTopWindow(int32_t pid);

// Brings the application of `pid` forward: once the desktop has handled
// what it was asked before (such as activating one of the process's windows
// just now), nothing when the process owns the active window, else its
// topmost window is activated. False when it has no window.
bool bringProcessForward(int32_t pid);

// Activates and raises the window of `pid` whose frame origin is nearest to
// `origin`, within `tolerance` on each axis; false when none is that near.
bool activateWindowNear(int32_t pid, Point origin, double tolerance);

// The on-screen windows of `pid` whose geometry could be read, front to
// back, with their titles.
std::vector<ProcessWindow> processWindows(int32_t pid);

// Activates and raises window `id` when it is still a window of `pid`;
// false otherwise.
bool activateProcessWindow(int32_t pid, uint32_t id);

// The frame of the topmost on-screen window of `pid` that contains `at`.
std::optional<Rect> topWindowFrameAt(int32_t pid, Point at);

// Of some windows' frames (none where unknown), the index of the one whose
// origin is nearest to `origin`, within `tolerance` on each axis: how both
// desktops choose the window a frame origin names.
std::optional<size_t> nearestFrameOrigin(std::span<const std::optional<Rect>> frames, Point origin,
                                         double tolerance);

}  // namespace drovane::platform::linux_desktop
