// Opening the display, and the events that come in on it.
#include "platform/linux/x11/display.h"

#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>

#include "platform/linux/x11/state.h"

namespace drovane::platform::linux_desktop {

namespace {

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

namespace {

// Drops a connection that broke, with what was read from it.
void dropBroken(XState& x) {
    if (!x.display || !xcb_connection_has_error(x.display->connection)) return;
    x.display.reset();
    x.keymap = KeymapReader{};
    x.withoutUserTime.clear();
}

}  // namespace

Display* display() {
    XState& x = xState();
    dropBroken(x);
    if (!x.display) x.display = open();
    return x.display.get();
}

Display* openDisplay() {
    XState& x = xState();
    dropBroken(x);
    return x.display.get();
}

bool displayUsable() {
    Display* d = display();
    return d && d->xtest;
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


}  // namespace drovane::platform::linux_desktop
