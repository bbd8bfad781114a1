// The process's backend state, and the making of its event source.
#include "platform/macos/state.h"

#include "platform/macos/quartz_numbers.h"

namespace drovane::platform::macos {

BackendState& backendState() {
    static BackendState state;
    return state;
}

CGEventSourceRef eventSourceOf(BackendState& state) {
    if (!state.eventSourceMade) {
        state.eventSourceMade = true;
        state.eventSource.reset(
            CGEventSourceCreate(static_cast<CGEventSourceStateID>(quartz::kHidSystemState)));
    }
    return state.eventSource.get();
}

}  // namespace drovane::platform::macos
