// The one instance of the X side's state.
#include "platform/linux/x11/state.h"

namespace drovane::platform::linux_desktop {

XState& xState() {
    static XState state;
    return state;
}

}  // namespace drovane::platform::linux_desktop
