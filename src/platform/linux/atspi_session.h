// One operation of the core, as the accessibility side sees it: from the
// first accessibility call until the last element is released. Whatever was
// learnt within it (facts, the applications' processes, peers that did not
// answer, the caches fetched) is kept until then and dropped after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/linux/atspi_exchange.h"
#include "platform/linux/atspi_facts.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

struct Session {
    Memo memo;
    SilentPeers silent;
    bool applicationsListed = false;
    bool registryAnswered = false;
    std::unordered_map<int32_t, std::string> busOfPid;
    std::unordered_map<std::string, int32_t> pidOfBus;
    std::unordered_set<std::string> cachesFetched;
    // Applications whose tree dump's reads went out ahead.
    std::unordered_set<std::string> prefetched;
    // The focused element found under each application root.
    std::unordered_map<ObjectRef, Fact<ObjectRef>, ObjectRefHash> focus;
};

Session& session();

// Ends the operation: everything learnt goes.
void endOperation();

// Forgets the facts (not the processes, nor the silent peers): called after
// a write or an action, which may change what the application answers.
void forgetFacts();

// Sends every queued want in one wave and stores the outcomes; true when
// anything was sent or settled. Without a bus every want fails at once.
bool fetchWanted(Session& s);
// The same, with calls of the caller's in the same wave; their results are
// returned in order.
std::vector<CallResult> fetchWantedWith(Session& s, std::vector<MessageHandle>& extra);

// Runs `attempt` until it answers, fetching what it queued in between; a
// few rounds at most (reads depend on each other only a few levels deep).
template <typename Attempt>
auto settleWith(Session& s, Attempt attempt) -> decltype(attempt()) {
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds; ++round) {
        auto answer = attempt();
        if (answer) return answer;
        if (s.memo.wants.empty() || !fetchWanted(s)) break;
    }
    return attempt();
}

// The object an element names, with the bus of an application element looked
// up by its process; empty bus when it has none.
ObjectRef objectOf(Session& s, Ref element);

// The unique bus name of the application of `pid` ("" when none), and the
// process of a bus name; both through the registry's list of applications
// and the bus daemon, never by calling an application.
std::string busOfProcess(Session& s, int32_t pid);
std::optional<int32_t> processOfBus(Session& s, const std::string& bus);

// Fetches an application's cache, once per operation, after asking the
// registry (once per process) for the event registration that switches the
// toolkits' caches on.
void ensureCache(Session& s, const std::string& bus);

}  // namespace drovane::platform::linux_desktop
