// The error codes the accessibility side answers with (the macOS AXError
// numbers the core knows) and what a D-Bus error reply amounts to.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

inline constexpr Error kFailure = -25200;
inline constexpr Error kIllegalArgument = -25201;
inline constexpr Error kInvalidElement = -25202;
inline constexpr Error kCannotComplete = -25204;
inline constexpr Error kAttributeUnsupported = -25205;
inline constexpr Error kActionUnsupported = -25206;
inline constexpr Error kApiDisabled = -25211;
inline constexpr Error kNoValue = -25212;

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

// The AX error of a failed attribute read or write.
Error attributeError(CallFailure failure);

}  // namespace drovane::platform::linux_desktop
