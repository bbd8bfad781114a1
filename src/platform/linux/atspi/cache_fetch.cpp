// The cache call, its companion and the registration that switches caches
// on.
#include "platform/linux/atspi/cache_fetch.h"

#include "platform/linux/atspi/call.h"
#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/state.h"

namespace drovane::platform::linux_desktop {

namespace {

std::optional<std::vector<CacheRow>> cacheItems(Session& s, const std::string& bus, CallFailure* failure) {
    // A small call first: the application answers in order, so it comes
    // back at once even when the whole-application reply takes long.
    std::vector<MessageHandle> calls;
    calls.push_back(newMethodCall(ObjectRef{bus, atspi_name::kRootPath}, atspi_name::kAccessible, "GetRole"));
    calls.push_back(newMethodCall(ObjectRef{bus, atspi_name::kCachePath}, atspi_name::kCache, "GetItems"));
    if (!calls[0] || !calls[1]) return std::nullopt;
    const bool silentBefore = s.silent.contains(bus);
    std::vector<CallResult> results = sendCalls(s.silent, calls);
    CallResult& items = results[1];
    // The whole application in one reply can take one of many thousand
    // elements longer than a call may: when it answered the small call, that
    // is no sign that it hangs, and its elements are read live instead.
    if (!silentBefore && !items.ok && items.failure == CallFailure::unanswered && results[0].ok)
        s.silent.erase(bus);
    if (!items.ok) {
        *failure = items.failure;
        return std::nullopt;
    }
    *failure = CallFailure::other;
    return readCacheRows(items.reply.get());
}

// Any registered event listener switches the toolkits' caches on, and they
// stay on after the listener has gone.
// This one asks for no signal to come to the tool. The registry tells the
// applications before it replies, so a call sent after the reply finds the
// cache on.
void registerListener(Session& s) {
    std::vector<MessageHandle> calls;
    calls.push_back(withArguments(newMethodCall(ObjectRef{atspi_name::kRegistry, atspi_name::kRegistryPath},
                                                atspi_name::kRegistry, "RegisterEvent"),
                                  "sass", "object:children-changed", 0, ""));
    if (!calls.back()) return;
    sendCalls(s.silent, calls);
}

}  // namespace

void ensureCache(Session& s, const std::string& bus) {
    if (bus.empty() || s.cachesFetched.contains(bus)) return;
    s.cachesFetched.insert(bus);
    CallFailure failure = CallFailure::other;
    std::optional<std::vector<CacheRow>> rows = cacheItems(s, bus, &failure);
    // Only an application whose cache is off is asked again, once per
    // process: a toolkit keeps its cache on once switched on, and every
    // registration is one more listener for every application to handle.
    bool& registered = atspiState().listenerRegistered;
    if (!rows && failure == CallFailure::unsupported && !registered) {
        registered = true;
        registerListener(s);
        rows = cacheItems(s, bus, &failure);
    }
    if (rows) storeCacheRows(s.memo, *rows);
}

}  // namespace drovane::platform::linux_desktop
