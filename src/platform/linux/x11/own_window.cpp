// The tool's own window: the server's time, and the window manager's
// answers that show it has handled what came before.
#include "platform/linux/x11/own_window.h"

#include <chrono>

namespace drovane::platform::linux_desktop {

namespace {

constexpr auto kManagerPatience = std::chrono::milliseconds(250);

bool managerPresent(Display& d) {
    if (!d.ewmhReady) return false;
    xcb_window_t check = XCB_NONE;
    return xcb_ewmh_get_supporting_wm_check_reply(
               &d.ewmh, xcb_ewmh_get_supporting_wm_check(&d.ewmh, d.root), &check, nullptr) &&
           check != XCB_NONE;
}

// True when the extents were set on the ping window within the patience.
bool awaitExtents(Display& d) {
    return awaitEvent(
        d,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notify.window == d.ownWindowId && notify.atom == d.ewmh._NET_FRAME_EXTENTS &&
                   notify.state == XCB_PROPERTY_NEW_VALUE;
        },
        kManagerPatience);
}

}  // namespace

xcb_window_t ownWindow(Display& d) {
    if (d.ownWindowId != XCB_NONE) return d.ownWindowId;
    d.ownWindowId = xcb_generate_id(d.connection);
    const uint32_t mask[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(d.connection, XCB_COPY_FROM_PARENT, d.ownWindowId, d.root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
    return d.ownWindowId;
}

std::optional<xcb_timestamp_t> serverTime(Display& d) {
    // Appending nothing to a property is still a change, stamped with the
    // server's time.
    const xcb_window_t own = ownWindow(d);
    const xcb_atom_t stamp = d.ewmh._NET_WM_USER_TIME;
    xcb_change_property(d.connection, XCB_PROP_MODE_APPEND, own, stamp, XCB_ATOM_CARDINAL, 32, 0,
                        nullptr);
    xcb_flush(d.connection);
    std::optional<xcb_timestamp_t> time;
    awaitEvent(
        d,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (notify.window != own || notify.atom != stamp) return false;
            time = notify.time;
            return true;
        },
        kManagerPatience);
    return time;
}

void waitForWindowManager(Display& d) {
    if (d.manager == Display::Manager::unknown) {
        d.manager = managerPresent(d) ? Display::Manager::answers : Display::Manager::silent;
    }
    if (d.manager != Display::Manager::answers) return;
    // The property is taken away first so that setting it again is news.
    xcb_delete_property(d.connection, ownWindow(d), d.ewmh._NET_FRAME_EXTENTS);
    xcb_ewmh_request_frame_extents(&d.ewmh, d.screenNumber, ownWindow(d));
    xcb_flush(d.connection);
    // A manager that lets the question go unanswered is not asked again.
    if (!awaitExtents(d)) d.manager = Display::Manager::silent;
}

}  // namespace drovane::platform::linux_desktop
