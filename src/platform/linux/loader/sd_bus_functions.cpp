// Binding the sd-bus functions from libsystemd.
#include "platform/linux/loader/sd_bus_functions.h"

#include "platform/linux/loader/state.h"

namespace drovane::platform::linux_desktop {

namespace {

SdBusFunctions bound(void* handle) {
    SdBusFunctions functions;
    bool all = handle != nullptr;
#define DROVANE_SD_BUS_BIND(name) all = bindFunction(handle, #name, functions.name) && all;
    DROVANE_SD_BUS_FUNCTIONS(DROVANE_SD_BUS_BIND)
#undef DROVANE_SD_BUS_BIND
    // Half a library is no library: no call may reach a null pointer.
    if (!all) return {};
    functions.usable = true;
    return functions;
}

}  // namespace

const SdBusFunctions& sdBusFunctions() {
    LoaderState& state = loaderState();
    if (!state.sdBusBound) {
        state.sdBusBound = true;
        state.sdBus = bound(openedLibrary(state.systemd));
    }
    return state.sdBus;
}

}  // namespace drovane::platform::linux_desktop
