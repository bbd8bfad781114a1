// Binding the XKB functions from libxkbcommon and libxkbcommon-x11.
#include "platform/linux/loader/xkb_functions.h"

#include "platform/linux/loader/state.h"

namespace drovane::platform::linux_desktop {

namespace {

XkbFunctions bound(void* common, void* x11) {
    XkbFunctions functions;
    bool all = common != nullptr && x11 != nullptr;
#define DROVANE_XKB_BIND_COMMON(name) all = bindFunction(common, #name, functions.name) && all;
#define DROVANE_XKB_BIND_X11(name) all = bindFunction(x11, #name, functions.name) && all;
    DROVANE_XKB_FUNCTIONS(DROVANE_XKB_BIND_COMMON)
    DROVANE_XKB_X11_FUNCTIONS(DROVANE_XKB_BIND_X11)
#undef DROVANE_XKB_BIND_COMMON
#undef DROVANE_XKB_BIND_X11
    if (!all) return {};
    functions.usable = true;
    return functions;
}

}  // namespace

const XkbFunctions& xkbFunctions() {
    LoaderState& state = loaderState();
    if (!state.xkbBound) {
        state.xkbBound = true;
        // libxkbcommon-x11 talks to the server through the xcb functions
        // the program exports (see the build), so both ends of the
        // connection share one copy of xcb's state.
        state.xkb = bound(openedLibrary(state.xkbcommon), openedLibrary(state.xkbcommonX11));
    }
    return state.xkb;
}

}  // namespace drovane::platform::linux_desktop
