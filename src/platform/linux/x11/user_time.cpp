// Polling the user time of the active window.
#include "platform/linux/x11/user_time.h"

#include <unistd.h>

#include <chrono>
#include <vector>

#include "platform/linux/x11/windows.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr auto kUserTimePatience = std::chrono::milliseconds(2000);
constexpr useconds_t kUserTimePollUs = 1000;

// The windows that may carry the user time: the active window and the
// window its _NET_WM_USER_TIME_WINDOW names (GTK names one and still writes
// the time on the active window itself).
std::vector<xcb_window_t> userTimeWindows(Display& d) {
    const xcb_window_t active = activeWindow(d);
    if (active == XCB_NONE) return {};
    std::vector<xcb_window_t> windows{active};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        d.connection,
        xcb_get_property(d.connection, 0, active, d.ewmh._NET_WM_USER_TIME_WINDOW, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4)
        windows.push_back(*static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get())));
    return windows;
}

bool laterThan(Display& d, const std::vector<xcb_window_t>& windows, xcb_timestamp_t after) {
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t w : windows)
        cookies.push_back(xcb_get_property(d.connection, 0, w, d.ewmh._NET_WM_USER_TIME, XCB_ATOM_CARDINAL, 0, 1));
    bool later = false;
    for (const xcb_get_property_cookie_t cookie : cookies) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(d.connection, cookie, nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) continue;
        const uint32_t time = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        if (static_cast<int32_t>(time - after) > 0) later = true;
    }
    return later;
}

}  // namespace

bool userTimePassed(Display& d, xcb_timestamp_t after) {
    const std::vector<xcb_window_t> windows = userTimeWindows(d);
    if (windows.empty()) return false;
    const auto deadline = std::chrono::steady_clock::now() + kUserTimePatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (laterThan(d, windows, after)) return true;
        usleep(kUserTimePollUs);
    }
    drainEvents(d);
    return false;
}

}  // namespace drovane::platform::linux_desktop
