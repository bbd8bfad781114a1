// Which desktop the tool runs on, found out once, at the first command that
// needs the desktop: every seam operation that reaches the desktop itself
// (input, windows, activation) branches on it.
#pragma once

#include <cstdint>

namespace drovane::platform::linux_desktop {

enum class DesktopKind : uint8_t {
    // Neither a Wayland compositor nor an X server was named.
    none,
    x11,
    // A Wayland session: native windows are reached through the compositor,
    // not through X, even where XWayland also offers a DISPLAY.
    wayland,
};

// WAYLAND_DISPLAY set (or XDG_SESSION_TYPE "wayland" with a compositor
// socket in the runtime folder) is a Wayland session; otherwise DISPLAY
// set is an X11 one. Nothing is connected to here.
DesktopKind desktopKind();

}  // namespace drovane::platform::linux_desktop
