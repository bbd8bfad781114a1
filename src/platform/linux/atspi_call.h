// Single calls outside the memo: writes, actions and hit-test steps, which
// are not facts to be kept.
#pragma once

#include <vector>

#include "platform/linux/atspi_reply.h"
#include "platform/linux/atspi_session.h"

namespace drovane::platform::linux_desktop {

// A method call on `object`, or null when no bus is reachable or D-Bus
// rejects the name or path.
MessageHandle newMethodCall(const ObjectRef& object, const char* interface, const char* member);

// Sends the calls in one wave (on the bus of the session).
std::vector<CallResult> sendCalls(Session& s, std::vector<MessageHandle>& calls);

// One call; its reply must be a boolean, and true.
Error callForTrue(Session& s, MessageHandle call, Error unsupported);

}  // namespace drovane::platform::linux_desktop
