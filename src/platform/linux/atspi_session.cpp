#include "platform/linux/atspi_session.h"

#include "platform/linux/atspi_call.h"
#include "platform/linux/atspi_connection.h"
#include "platform/linux/objects.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kBusDaemon = "org.freedesktop.DBus";
bool listenerRegistered = false;

Session& current() {
    static Session s;
    return s;
}

std::vector<CallResult> send(std::vector<MessageHandle>& calls) { return sendCalls(session(), calls); }

MessageHandle call(const char* destination, const char* path, const char* interface,
                   const char* member) {
    return newMethodCall(ObjectRef{destination, path}, interface, member);
}

void listApplications(Session& s) {
    if (s.applicationsListed) return;
    s.applicationsListed = true;
    std::vector<MessageHandle> first;
    first.push_back(call(kRegistry, kRootPath, "org.a11y.atspi.Accessible", "GetChildren"));
    if (!first.back()) return;
    std::vector<CallResult> listed = send(first);
    if (!listed[0].ok) return;
    std::optional<std::vector<ObjectRef>> applications = readObjectRefs(listed[0].reply.get());
    if (!applications) return;
    s.registryAnswered = true;

    // The bus daemon knows each connection's process: asking it, all at
    // once, leaves a hung application out of the lookup.
    std::vector<std::string> names;
    std::vector<MessageHandle> calls;
    for (const ObjectRef& application : *applications) {
        MessageHandle message = call(kBusDaemon, "/org/freedesktop/DBus", kBusDaemon,
                                     "GetConnectionUnixProcessID");
        if (!message || sd_bus_message_append(message.get(), "s", application.bus.c_str()) < 0) continue;
        names.push_back(application.bus);
        calls.push_back(std::move(message));
    }
    std::vector<CallResult> pids = send(calls);
    for (size_t i = 0; i < pids.size(); ++i) {
        if (!pids[i].ok) continue;
        std::optional<uint32_t> pid = readUint(pids[i].reply.get());
        if (!pid) continue;
        const auto process = static_cast<int32_t>(*pid);
        s.busOfPid.try_emplace(process, names[i]);
        s.pidOfBus.try_emplace(names[i], process);
    }
}

}  // namespace

Session& session() { return current(); }

void endOperation() {
    current() = Session{};
    forgetFailedConnect();
}

void forgetFacts() { current().memo = Memo{}; }

std::vector<CallResult> fetchWantedWith(Session& s, std::vector<MessageHandle>& extra) {
    std::vector<Want> wants;
    wants.swap(s.memo.wants);
    sd_bus* bus = accessibilityBus();
    std::vector<MessageHandle> calls;
    std::vector<size_t> sent;
    calls.reserve(wants.size() + extra.size());
    for (size_t i = 0; i < wants.size(); ++i) {
        if (!bus) {
            storeFailure(s.memo, wants[i], kCannotComplete);
            continue;
        }
        MessageHandle message(newCallFor(bus, wants[i]));
        if (!message) {
            storeFailure(s.memo, wants[i], kInvalidElement);
            continue;
        }
        calls.push_back(std::move(message));
        sent.push_back(i);
    }
    const size_t own = calls.size();
    for (MessageHandle& message : extra) calls.push_back(std::move(message));
    std::vector<CallResult> results;
    if (bus) {
        BusState state = BusState::open;
        results = exchange(bus, calls, s.silent, state);
        if (state == BusState::broken) dropAccessibilityBus();
    } else {
        results.resize(calls.size());
        for (CallResult& result : results) result.failure = CallFailure::unanswered;
    }
    for (size_t k = 0; k < sent.size(); ++k) {
        const Want& want = wants[sent[k]];
        if (results[k].ok) {
            storeReply(s.memo, want, results[k].reply.get());
        } else {
            storeFailure(s.memo, want, attributeError(results[k].failure));
        }
    }
    return std::vector<CallResult>(std::make_move_iterator(results.begin() + static_cast<ptrdiff_t>(own)),
                                   std::make_move_iterator(results.end()));
}

bool fetchWanted(Session& s) {
    if (s.memo.wants.empty()) return false;
    std::vector<MessageHandle> none;
    fetchWantedWith(s, none);
    return true;
}

ObjectRef objectOf(Session& s, Ref element) {
    if (!element || element->kind != Kind::element) return {};
    if (element->application && !element->busLookedUp) {
        element->bus = busOfProcess(s, element->pid);
        element->busLookedUp = true;
    }
    return ObjectRef{element->bus, element->path};
}

std::string busOfProcess(Session& s, int32_t pid) {
    listApplications(s);
    const auto found = s.busOfPid.find(pid);
    return found == s.busOfPid.end() ? std::string() : found->second;
}

std::optional<int32_t> processOfBus(Session& s, const std::string& bus) {
    listApplications(s);
    const auto found = s.pidOfBus.find(bus);
    if (found == s.pidOfBus.end()) return std::nullopt;
    return found->second;
}

namespace {

std::optional<std::vector<CacheRow>> cacheItems(Session& s, const std::string& bus, CallFailure* failure) {
    // A small call first: the application answers in order, so it comes
    // back at once even when the whole-application reply takes long.
    std::vector<MessageHandle> calls;
    calls.push_back(call(bus.c_str(), kRootPath, "org.a11y.atspi.Accessible", "GetRole"));
    calls.push_back(call(bus.c_str(), "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems"));
    if (!calls[0] || !calls[1]) return std::nullopt;
    const bool silentBefore = s.silent.contains(bus);
    std::vector<CallResult> results = send(calls);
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
void registerListener() {
    std::vector<MessageHandle> calls;
    calls.push_back(call(kRegistry, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "RegisterEvent"));
    if (!calls.back() ||
        sd_bus_message_append(calls.back().get(), "sass", "object:children-changed", 0, "") < 0)
        return;
    send(calls);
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
    if (!rows && failure == CallFailure::unsupported && !listenerRegistered) {
        listenerRegistered = true;
        registerListener();
        rows = cacheItems(s, bus, &failure);
    }
    if (rows) storeCacheRows(s.memo, *rows);
}

void lastElementReleased() { endOperation(); }

}  // namespace drovane::platform::linux_desktop
