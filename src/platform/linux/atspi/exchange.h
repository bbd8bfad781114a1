// Pipelined calls on the accessibility bus: waves of calls, each sent whole.
//
// Every call of a wave is sent before any reply is awaited, so a wave costs
// one round trip however many calls it holds. Each call has its own time
// limit; a peer that let one run out is remembered as unanswering, and every
// later call to it fails at once until the operation ends.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/errors.h"
#include "platform/linux/atspi/handles.h"

namespace drovane::platform::linux_desktop {

// The limit of every call (sd-bus would wait 25 s, the bus 300 s).
inline constexpr uint64_t kCallTimeoutMicroseconds = 1'000'000;
// Calls in flight at once; the bus allows many more outstanding replies per
// connection, and a wave this wide already keeps the application busy.
inline constexpr size_t kMaxInFlight = 1024;

// Peers that did not answer, or are gone, within one operation.
using SilentPeers = std::unordered_set<std::string>;

struct CallResult {
    MessageHandle reply;  // the method return, when `ok`
    bool ok = false;
    CallFailure failure = CallFailure::other;
};

// What a wave did to the connection, besides its results.
struct WaveReport {
    bool broken = false;  // the connection failed and must not be used again
    uint64_t sent = 0;    // calls that went out on the bus
};

// Sends every call (each addressed already) and waits for all the replies.
// Returns the results in the order of `calls`.
std::vector<CallResult> exchange(sd_bus* bus, std::vector<MessageHandle>& calls,
                                 SilentPeers& silent, WaveReport& report);

}  // namespace drovane::platform::linux_desktop
