// Everything the accessibility side keeps between calls, in one place: the
// bus connection (for the life of the process) and the operation going on.
#pragma once

#include <cstdint>

#include "platform/linux/atspi/handles.h"
#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

struct AtspiState {
    BusHandle connection;
    // A failed attempt to connect is not repeated within an operation.
    bool connectFailed = false;
    // Whether the registry was asked to switch the toolkits' caches on; they
    // stay on, so once per process.
    bool listenerRegistered = false;
    // Calls sent on the bus so far, for tests and benchmarks.
    uint64_t callsSent = 0;
    bool operationOpen = false;
    Session session;
};

AtspiState& atspiState();

}  // namespace drovane::platform::linux_desktop
