// Making and sending calls on the connection of connection.h.
#include "platform/linux/atspi/call.h"

#include "platform/linux/atspi/connection.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/state.h"

namespace drovane::platform::linux_desktop {

MessageHandle newMethodCall(const ObjectRef& object, const char* interface, const char* member) {
    sd_bus* bus = accessibilityBus();
    sd_bus_message* message = nullptr;
    if (!bus || sd_bus_message_new_method_call(bus, &message, object.bus.c_str(), object.path.c_str(),
                                               interface, member) < 0)
        return {};
    return MessageHandle(message);
}

MessageHandle propertyGet(const ObjectRef& object, const char* interface, const char* property) {
    return withArguments(newMethodCall(object, atspi_name::kProperties, "Get"), "ss", interface, property);
}

std::vector<CallResult> sendCalls(SilentPeers& silent, std::vector<MessageHandle>& calls) {
    sd_bus* bus = accessibilityBus();
    if (!bus) {
        std::vector<CallResult> results(calls.size());
        for (CallResult& result : results) result.failure = CallFailure::unanswered;
        return results;
    }
    WaveReport report;
    std::vector<CallResult> results = exchange(bus, calls, silent, report);
    atspiState().callsSent += report.sent;
    if (report.broken) dropAccessibilityBus();
    return results;
}

AxError callForTrue(SilentPeers& silent, MessageHandle call, AxError unsupported) {
    if (!call) return AxError::cannotComplete;
    std::vector<MessageHandle> calls;
    calls.push_back(std::move(call));
    std::vector<CallResult> results = sendCalls(silent, calls);
    if (!results[0].ok) {
        if (results[0].failure == CallFailure::unsupported) return unsupported;
        return attributeError(results[0].failure);
    }
    const std::optional<bool> done = readBool(results[0].reply.get());
    return done && *done ? AxError::success : AxError::failure;
}

}  // namespace drovane::platform::linux_desktop
