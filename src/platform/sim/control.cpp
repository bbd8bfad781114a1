// Counters and failure injection of the simulated desktop.
#include "platform/sim/desktop.h"
#include "platform/sim/sim.h"

namespace drovane::sim {

using namespace detail;

int64_t liveReferences() { return state().liveReferences; }

int64_t queries() { return state().queries; }
int64_t reads() { return state().reads; }

void clearCounters() {
    State& s = state();
    s.queries = 0;
    s.reads = 0;
}

void failCall(int64_t n) {
    State& s = state();
    s.failCall = n < 0 ? -1 : n;
    s.fallibleCalls = 0;
}

int64_t fallibleCalls() { return state().fallibleCalls; }

void failEventCreation(int64_t n) {
    State& s = state();
    s.failEventCreation = n < 0 ? -1 : n;
    s.eventCreations = 0;
}

int64_t eventCreations() { return state().eventCreations; }

void traceReads(bool on) { state().traceReads = on; }

}  // namespace drovane::sim
