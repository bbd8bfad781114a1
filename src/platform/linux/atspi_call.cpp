#include "platform/linux/atspi_call.h"

#include "platform/linux/atspi_connection.h"

namespace drovane::platform::linux_desktop {

MessageHandle newMethodCall(const ObjectRef& object, const char* interface, const char* member) {
    sd_bus* bus = accessibilityBus();
    sd_bus_message* message = nullptr;
    if (!bus || sd_bus_message_new_method_call(bus, &message, object.bus.c_str(), object.path.c_str(),
                                               interface, member) < 0)
        return {};
    return MessageHandle(message);
}

std::vector<CallResult> sendCalls(Session& s, std::vector<MessageHandle>& calls) {
    sd_bus* bus = accessibilityBus();
    if (!bus) {
        std::vector<CallResult> results(calls.size());
        for (CallResult& result : results) result.failure = CallFailure::unanswered;
        return results;
    }
    BusState state = BusState::open;
    std::vector<CallResult> results = exchange(bus, calls, s.silent, state);
    if (state == BusState::broken) dropAccessibilityBus();
    return results;
}

Error callForTrue(Session& s, MessageHandle call, Error unsupported) {
    if (!call) return kCannotComplete;
    std::vector<MessageHandle> calls;
    calls.push_back(std::move(call));
    std::vector<CallResult> results = sendCalls(s, calls);
    if (!results[0].ok) {
        if (results[0].failure == CallFailure::unsupported) return unsupported;
        return attributeError(results[0].failure);
    }
    const std::optional<bool> done = readBool(results[0].reply.get());
    return done && *done ? kSuccess : kFailure;
}

}  // namespace drovane::platform::linux_desktop
