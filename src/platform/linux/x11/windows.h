// The managed top-level windows of the X desktop, as the window manager
// lists them (EWMH), with what the window list and the activation need.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

struct ManagedWindow {
    xcb_window_t id = XCB_NONE;
    std::optional<int64_t> pid;     // _NET_WM_PID, when well-formed
    std::string owner;              // WM_CLASS class, else the process name
    std::string title;              // _NET_WM_NAME, else WM_NAME
    int64_t layer = 0;
    std::optional<Rect> frame;      // root coordinates, decorations included
    std::optional<Rect> client;     // root coordinates, the client window alone
};

// Whether the text fields (owner, title) are read too.
enum class WithText : bool { no = false, yes = true };

// Every viewable managed window, front to back (_NET_CLIENT_LIST_STACKING
// reversed), desktop windows left out. One round trip for the list and one
// for all windows' properties together.
std::vector<ManagedWindow> managedWindows(Display& d, WithText withText);

// The window the window manager names active, or none.
xcb_window_t activeWindow(Display& d);

// The managed windows of one process, front to back.
std::vector<ManagedWindow> windowsOf(Display& d, int32_t pid);

// Whether the frame contains the point (left and top edges inside).
bool frameContains(const Rect& frame, Point at);

// Window layers, in the numbers of the macOS window server: a dock sits at
// the dock's level, a window kept above others at the floating level.
inline constexpr int64_t kNormalLayer = 0;
inline constexpr int64_t kFloatingLayer = 3;
inline constexpr int64_t kDockLayer = 20;

}  // namespace drovane::platform::linux_desktop
