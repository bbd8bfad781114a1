#include "platform/linux/atspi_prefetch.h"

#include <deque>
#include <unordered_set>

#include "platform/linux/atspi_roles.h"

namespace drovane::platform::linux_desktop {

void queueRecordReads(Session& s, const ObjectRef& object) {
    Memo& m = s.memo;
    const Facts& facts = factsOf(m, object);
    // Only what the cache told: a node it does not list is read as asked.
    if (!facts.role.ok() || !facts.states.ok()) return;
    if (hasState(facts.states.value, atspi_state::kShowing)) extentsOf(m, object);
    if (!actionCountOf(m, object)) actionNameOf(m, object, 0);
    switch (valueKindOf(facts.role.value)) {
        case ValueKind::text:
            textOf(m, object);
            break;
        case ValueKind::fraction:
            minimumValueOf(m, object);
            maximumValueOf(m, object);
            currentValueOf(m, object);
            break;
        case ValueKind::number:
            currentValueOf(m, object);
            break;
        case ValueKind::checked:
        case ValueKind::none:
            break;
    }
}

void prefetchBelow(Session& s, std::span<const ObjectRef> level) {
    if (level.empty() || s.prefetched.contains(level.front().bus)) return;
    s.prefetched.insert(level.front().bus);
    std::unordered_set<ObjectRef, ObjectRefHash> seen(level.begin(), level.end());
    std::deque<ObjectRef> queue(level.begin(), level.end());
    size_t queued = 0;
    while (!queue.empty() && queued < kPrefetchLimit) {
        const ObjectRef node = std::move(queue.front());
        queue.pop_front();
        queueRecordReads(s, node);
        ++queued;
        const Fact<std::vector<ObjectRef>>& children = factsOf(s.memo, node).children;
        // Lists the cache did not vouch for are read when the walk gets
        // there, and what lies below them with them.
        if (!children.ok()) continue;
        for (const ObjectRef& child : children.value) {
            if (!isNullRef(child) && seen.insert(child).second) queue.push_back(child);
        }
    }
}

}  // namespace drovane::platform::linux_desktop
