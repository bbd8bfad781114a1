// The one instance of the Wayland side's state.
#include "platform/linux/wayland/state.h"

namespace drovane::platform::linux_desktop {

WaylandState& waylandState() {
    static WaylandState state;
    return state;
}

}  // namespace drovane::platform::linux_desktop
