// One operation of the core, as the accessibility side sees it: from
// operationBegins() to operationEnds(). Whatever is learnt within it (facts,
// the applications' processes, peers that did not answer, the caches
// fetched) is kept until its end and dropped then.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/exchange.h"
#include "platform/linux/atspi/facts.h"
#include "platform/linux/process_windows.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// The registry's applications and their processes, listed once per
// operation.
struct Applications {
    bool listed = false;
    bool registryAnswered = false;
    std::unordered_map<int32_t, std::string> busOfPid;
    std::unordered_map<std::string, int32_t> pidOfBus;
};

struct Session {
    ReadHint hint;
    Memo memo;
    SilentPeers silent;
    Applications applications;
    std::unordered_set<std::string> cachesFetched;
    // Applications whose tree reads went out ahead.
    std::unordered_set<std::string> prefetched;
    // The focused element found under each application root.
    std::unordered_map<ObjectRef, Fact<ObjectRef>, ObjectRefHash> focus;
    // Each process's X windows, read once per operation (atspi/top_levels.h).
    std::unordered_map<int32_t, std::vector<ProcessWindow>> xWindows;
};

// The operation in progress.
Session& session();

void beginOperation(ReadHint hint);
void endOperation();
bool operationOpen();

// Keeps a seam call that comes outside any operation inside one of its own.
struct OwnOperation {
    const bool own = !operationOpen();
    OwnOperation() {
        if (own) beginOperation({});
    }
    OwnOperation(const OwnOperation&) = delete;
    OwnOperation& operator=(const OwnOperation&) = delete;
    ~OwnOperation() {
        if (own) endOperation();
    }
};

// Forgets the facts (not the processes, nor the silent peers): called after
// a write or an action, which may change what the application answers.
void forgetFacts(Session& s);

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

}  // namespace drovane::platform::linux_desktop
