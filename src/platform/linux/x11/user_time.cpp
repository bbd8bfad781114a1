// Polling the user time of the active window.
#include "platform/linux/x11/user_time.h"

#include <unistd.h>

#include <chrono>
#include <unordered_set>
#include <vector>

#include "platform/linux/x11/state.h"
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

// What the windows' user time says of `after`.
enum class UserTime { later, notYet, none };

UserTime userTimeOf(Display& d, const std::vector<xcb_window_t>& windows, xcb_timestamp_t after) {
    std::vector<xcb_get_property_cookie_t> cookies;
    for (const xcb_window_t w : windows)
        cookies.push_back(xcb_get_property(d.connection, 0, w, d.ewmh._NET_WM_USER_TIME, XCB_ATOM_CARDINAL, 0, 1));
    UserTime answer = UserTime::none;
    for (const xcb_get_property_cookie_t cookie : cookies) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(d.connection, cookie, nullptr));
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) continue;
        const uint32_t time = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        if (static_cast<int32_t>(time - after) > 0) return UserTime::later;
        answer = UserTime::notYet;
    }
    return answer;
}

// Windows remembered at most; a long session forgets them all past that.
constexpr size_t kRememberedWindows = 256;

}  // namespace

bool userTimePassed(Display& d, xcb_timestamp_t after) {
    const std::vector<xcb_window_t> windows = userTimeWindows(d);
    if (windows.empty()) return false;
    // An application that has not written a user time in a whole patience,
    // while it read keys, keeps none (xterm, Java): it is not waited for
    // again, every text would cost the whole patience.
    std::unordered_set<xcb_window_t>& without = xState().withoutUserTime;
    if (without.contains(windows.front())) return false;
    const auto deadline = std::chrono::steady_clock::now() + kUserTimePatience;
    UserTime seen = UserTime::none;
    while (std::chrono::steady_clock::now() < deadline) {
        seen = userTimeOf(d, windows, after);
        if (seen == UserTime::later) return true;
        usleep(kUserTimePollUs);
    }
    // One that keeps a time but was busy is waited for again next time.
    if (seen == UserTime::none) {
        if (without.size() >= kRememberedWindows) without.clear();
        without.insert(windows.front());
    }
    drainEvents(d);
    return false;
}

}  // namespace drovane::platform::linux_desktop
