#include "platform/linux/display.h"

#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace drovane::platform::linux_desktop {

namespace {

std::unique_ptr<Display> current;

std::unique_ptr<Display> open() {
    // DISPLAY unset: no display, and no attempt that could pick one by
    // default.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    auto d = std::make_unique<Display>();
    d->connection = xcb_connect(name, &d->screenNumber);
    if (xcb_connection_has_error(d->connection)) return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(d->connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < d->screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return nullptr;
    d->screen = screens.data;
    d->root = d->screen->root;

    // Both answers are waited for together: one round trip.
    xcb_intern_atom_cookie_t* atoms = xcb_ewmh_init_atoms(d->connection, &d->ewmh);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(d->connection, &xcb_test_id);
    d->xtest = xtest && xtest->present;
    d->ewmhReady = atoms && xcb_ewmh_init_atoms_replies(&d->ewmh, atoms, nullptr);
    if (xcb_connection_has_error(d->connection)) return nullptr;
    return d;
}

}  // namespace

Display::~Display() {
    if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
    if (!connection) return;
    // The last input sent must be handled before the connection goes: a
    // server may drop what a client left unread when it hung up.
    if (!xcb_connection_has_error(connection))
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

Display* display() {
    if (current && xcb_connection_has_error(current->connection)) current.reset();
    if (!current) current = open();
    return current.get();
}

Display* openDisplay() {
    if (current && xcb_connection_has_error(current->connection)) current.reset();
    return current.get();
}

namespace {

void noteKeymapChange(Display& d, const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY || (d.xkbFirstEvent != 0 && type == d.xkbFirstEvent))
        ++d.keymapChanges;
}

}  // namespace

void drainEvents(Display& d) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection)) {
        noteKeymapChange(d, *event);
        free(event);
    }
}

bool awaitEvent(Display& d, const std::function<bool(const xcb_generic_event_t&)>& match,
                std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!xcb_connection_has_error(d.connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection)) {
            noteKeymapChange(d, *event);
            const bool matched = match(*event);
            free(event);
            if (matched) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{xcb_get_file_descriptor(d.connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    return false;
}

void sync(Display& d) {
    free(xcb_get_input_focus_reply(d.connection, xcb_get_input_focus(d.connection), nullptr));
    drainEvents(d);
}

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

uint32_t nextEventTime(Display& d) {
    // The X server's clock is milliseconds of the monotonic clock on this
    // machine, so the two agree.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                    static_cast<uint64_t>(now.tv_nsec) / 1000000);
    if (static_cast<int32_t>(ms - d.lastEventTime) <= 0) ms = d.lastEventTime + 1;
    d.lastEventTime = ms;
    return ms;
}

}  // namespace drovane::platform::linux_desktop
