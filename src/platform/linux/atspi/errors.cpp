// The D-Bus error names each failure stands for.
#include "platform/linux/atspi/errors.h"

#include <array>
#include <utility>

namespace drovane::platform::linux_desktop {

namespace {

constexpr std::array<std::pair<std::string_view, CallFailure>, 14> kErrors = {{
    // sd-bus answers a call whose time ran out with NoReply, as does the bus
    // for a peer that left with the call unanswered.
    {"org.freedesktop.DBus.Error.NoReply", CallFailure::unanswered},
    {"org.freedesktop.DBus.Error.Timeout", CallFailure::unanswered},
    {"org.freedesktop.DBus.Error.TimedOut", CallFailure::unanswered},
    {"org.freedesktop.DBus.Error.Disconnected", CallFailure::gone},
    {"org.freedesktop.DBus.Error.ServiceUnknown", CallFailure::gone},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", CallFailure::gone},
    {"org.freedesktop.DBus.Error.UnknownMethod", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.UnknownInterface", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.UnknownProperty", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.PropertyReadOnly", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.NotSupported", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.InvalidArgs", CallFailure::unsupported},
    // GTK's bridge answers a property of an interface the object lacks so.
    {"org.freedesktop.DBus.Error.Failed", CallFailure::unsupported},
    {"org.freedesktop.DBus.Error.UnknownObject", CallFailure::noObject},
}};

}  // namespace

CallFailure failureOfError(std::string_view name) {
    for (const auto& [known, failure] : kErrors) {
        if (name == known) return failure;
    }
    return CallFailure::other;
}

bool peerLost(CallFailure failure) {
    return failure == CallFailure::unanswered || failure == CallFailure::gone;
}

AxError attributeError(CallFailure failure) {
    switch (failure) {
        case CallFailure::unanswered:
        case CallFailure::gone:
            return AxError::cannotComplete;
        case CallFailure::unsupported:
            return AxError::attributeUnsupported;
        case CallFailure::noObject:
            return AxError::invalidElement;
        case CallFailure::other:
            break;
    }
    return AxError::failure;
}

}  // namespace drovane::platform::linux_desktop
