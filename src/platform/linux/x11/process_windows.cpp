// Activation of a process's window (EWMH client messages, as a pager sends
// them), and the other questions about one process's windows.
#include "platform/linux/x11/process_windows.h"

#include "platform/linux/x11/own_window.h"
#include "platform/linux/x11/windows.h"

namespace drovane::platform::linux_desktop::x11 {

namespace {

// Source indication 2: the request comes from a pager or a tool acting for
// the user, which window managers honour without focus-stealing checks.
constexpr auto kFromPager = XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER;

void activate(Display& d, xcb_window_t window) {
    xcb_ewmh_request_change_active_window(&d.ewmh, d.screenNumber, window, kFromPager,
                                         XCB_CURRENT_TIME, activeWindow(d));
    xcb_ewmh_request_restack_window(&d.ewmh, d.screenNumber, window, XCB_NONE,
                                    XCB_STACK_MODE_ABOVE);
    xcb_flush(d.connection);
}

}  // namespace

bool ownsActiveWindow(int32_t pid) {
    Display* d = display();
    if (!d || pid < 1 || !d->ewmhReady) return false;
    const xcb_window_t active = activeWindow(*d);
    if (active == XCB_NONE) return false;
    uint32_t owner = 0;
    return xcb_ewmh_get_wm_pid_reply(&d->ewmh, xcb_ewmh_get_wm_pid(&d->ewmh, active), &owner, nullptr) &&
           owner == static_cast<uint32_t>(pid);
}

bool activateTopWindow(int32_t pid) {
    Display* d = display();
    if (!d) return false;
    const std::vector<ManagedWindow> mine = windowsOf(*d, pid);
    if (mine.empty()) return false;
    activate(*d, mine.front().id);
    return true;
}

bool bringProcessForward(int32_t pid) {
    Display* d = display();
    if (!d) return false;
    // Asked before the manager has handled an activation just sent, the
    // active window and the stacking would still be the old ones, and the
    // process's old top window would be activated over the one just raised.
    waitForWindowManager(*d);
    if (ownsActiveWindow(pid)) return true;
    return activateTopWindow(pid);
}

bool activateWindowNear(int32_t pid, Point origin, double tolerance) {
    Display* d = display();
    if (!d) return false;
    const std::vector<ManagedWindow> mine = windowsOf(*d, pid);
    std::vector<std::optional<Rect>> frames;
    for (const ManagedWindow& window : mine) frames.push_back(window.frame);
    const std::optional<size_t> best = nearestFrameOrigin(frames, origin, tolerance);
    if (!best) return false;
    activate(*d, mine[*best].id);
    return true;
}

std::vector<ProcessWindow> processWindows(int32_t pid) {
    std::vector<ProcessWindow> found;
    Display* d = display();
    if (!d || pid < 1) return found;
    for (ManagedWindow& window : managedWindows(*d, WithText::yes)) {
        if (window.pid != pid || !window.frame || !window.client) continue;
        found.push_back(ProcessWindow{window.id, *window.frame, *window.client, std::move(window.title)});
    }
    return found;
}

bool activateProcessWindow(int32_t pid, uint32_t id) {
    Display* d = display();
    if (!d) return false;
    for (const ManagedWindow& window : windowsOf(*d, pid)) {
        if (window.id != id) continue;
        activate(*d, window.id);
        return true;
    }
    return false;
}

std::optional<Rect> topWindowFrameAt(int32_t pid, Point at) {
    Display* d = display();
    if (!d) return std::nullopt;
    for (const ManagedWindow& window : windowsOf(*d, pid))
        if (window.frame && frameContains(*window.frame, at)) return window.frame;
    return std::nullopt;
}

}  // namespace drovane::platform::linux_desktop::x11
