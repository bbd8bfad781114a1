// Binding the functions of libwayland-client.
#include "platform/linux/loader/wayland_functions.h"

#include "platform/linux/loader/state.h"

namespace drovane::platform::linux_desktop {

namespace {

WaylandFunctions bound(void* library) {
    if (!library) return {};
    WaylandFunctions functions;
    bool all = true;
#define DROVANE_WAYLAND_BIND(name) all = bindFunction(library, #name, functions.name) && all;
    DROVANE_WAYLAND_FUNCTIONS(DROVANE_WAYLAND_BIND)
#undef DROVANE_WAYLAND_BIND
    if (!all) return {};
    functions.usable = true;
    return functions;
}

}  // namespace

const WaylandFunctions& waylandFunctions() {
    LoaderState& state = loaderState();
    if (!state.waylandBound) {
        state.waylandBound = true;
        state.wayland = bound(openedLibrary(state.waylandClient));
    }
    return state.wayland;
}

}  // namespace drovane::platform::linux_desktop
