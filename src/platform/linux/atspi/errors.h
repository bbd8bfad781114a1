// What a failed call on the accessibility bus amounts to: the D-Bus error
// names sorted into a few failures, and the seam's error of each.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// What went wrong with one call.
enum class CallFailure {
    unanswered,   // timed out, or the peer left without replying
    gone,         // no such peer on the bus
    unsupported,  // the object lacks the interface, method or property
    noObject,     // the peer has no such object (any more)
    other,
};

CallFailure failureOfError(std::string_view name);

// Whether a failure says the peer will not answer further calls either.
bool peerLost(CallFailure failure);

// The error of a failed attribute read or write.
AxError attributeError(CallFailure failure);

}  // namespace drovane::platform::linux_desktop
