// Method calls on the accessibility bus: making them, and sending a wave of
// them past the peers known not to answer.
#pragma once

#include <systemd/sd-bus.h>

#include <vector>

#include "platform/linux/atspi/exchange.h"
#include "platform/linux/atspi/reply.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// A method call on `object`, or null when no bus is reachable or D-Bus
// rejects the name or path.
MessageHandle newMethodCall(const ObjectRef& object, const char* interface, const char* member);

// A call of Properties.Get for one property of `object`, or null.
MessageHandle propertyGet(const ObjectRef& object, const char* interface, const char* property);

// The call with its arguments appended; null when it is null or they do
// not fit its types.
template <typename... Args>
MessageHandle withArguments(MessageHandle call, const char* types, Args... args) {
    if (!call || sd_bus_message_append(call.get(), types, args...) < 0) return {};
    return call;
}

// Sends the calls in one wave. A peer that does not answer joins `silent`;
// calls to a peer in it fail at once.
std::vector<CallResult> sendCalls(SilentPeers& silent, std::vector<MessageHandle>& calls);

// One call; its reply must be a boolean, and true.
AxError callForTrue(SilentPeers& silent, MessageHandle call, AxError unsupported);

}  // namespace drovane::platform::linux_desktop
