// Everything the loader keeps, in one place: the libraries it opened and
// the functions bound from them.
#pragma once

#include "platform/linux/loader/sd_bus_functions.h"
#include "platform/linux/loader/shared_library.h"
#include "platform/linux/loader/wayland_functions.h"
#include "platform/linux/loader/xkb_functions.h"

namespace drovane::platform::linux_desktop {

struct LoaderState {
    SharedLibrary systemd{"libsystemd.so.0"};
    SharedLibrary xkbcommon{"libxkbcommon.so.0"};
    SharedLibrary xkbcommonX11{"libxkbcommon-x11.so.0"};
    bool sdBusBound = false;
    SdBusFunctions sdBus;
    bool xkbBound = false;
    XkbFunctions xkb;
    SharedLibrary waylandClient{"libwayland-client.so.0"};
    bool waylandBound = false;
    WaylandFunctions wayland;
};

// Nothing in it has a destructor, so it outlives every other piece of state,
// whose handles are released through it as the program ends.
LoaderState& loaderState();

}  // namespace drovane::platform::linux_desktop
