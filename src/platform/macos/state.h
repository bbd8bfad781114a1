// What the backend keeps for the life of the process, in one place.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "platform/macos/cf_owned.h"

namespace drovane::platform::macos {

struct BackendState {
    // The source every synthetic event is made with, made with the first
    // event; null when the window server gave none.
    CfOwned<CGEventSourceRef> eventSource;
    bool eventSourceMade = false;
};

// The process's state.
BackendState& backendState();

// The event source of a state, made on the first call and only then: a
// source the window server refused is not asked for again, and events are
// then made without one.
CGEventSourceRef eventSourceOf(BackendState& state);

}  // namespace drovane::platform::macos
