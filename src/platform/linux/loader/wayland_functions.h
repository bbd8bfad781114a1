// The functions of libwayland-client that the backend calls, as pointers
// into the library, which is loaded when a command first needs a Wayland
// desktop rather than linked: on X11 it is never needed.
#pragma once

#include <wayland-client-core.h>

namespace drovane::platform::linux_desktop {

// Every function bound from the library. wl_proxy_marshal_flags, which the
// protocol headers call, is variadic: it is reached through its array form.
#define DROVANE_WAYLAND_FUNCTIONS(X)                                                     \
    X(wl_display_connect) X(wl_display_disconnect) X(wl_display_roundtrip)               \
    X(wl_display_dispatch_pending) X(wl_display_flush) X(wl_display_get_fd)              \
    X(wl_display_get_error) X(wl_display_prepare_read) X(wl_display_read_events)         \
    X(wl_display_cancel_read) X(wl_proxy_marshal_array_flags) X(wl_proxy_add_listener)   \
    X(wl_proxy_destroy) X(wl_proxy_get_version) X(wl_proxy_get_user_data)                \
    X(wl_proxy_set_user_data) X(wl_log_set_handler_client)

struct WaylandFunctions {
    // False when the library or one of its functions is missing: there is
    // then no display to connect to.
    bool usable = false;
#define DROVANE_WAYLAND_SLOT(name) decltype(&::name) name = nullptr;
    DROVANE_WAYLAND_FUNCTIONS(DROVANE_WAYLAND_SLOT)
#undef DROVANE_WAYLAND_SLOT
};

// The functions, binding them on the first call.
const WaylandFunctions& waylandFunctions();

}  // namespace drovane::platform::linux_desktop
