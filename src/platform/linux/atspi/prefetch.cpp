// The record reads of a tree walk, queued ahead from the cache's skeleton.
#include "platform/linux/atspi/prefetch.h"

#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/linux/atspi/names.h"
#include "platform/linux/atspi/roles.h"
#include "platform/linux/atspi/toolkit.h"

namespace drovane::platform::linux_desktop {

namespace {

// The first nodes of the walk that are records: the level itself, with an
// application's root standing for its children. None while a root's
// children are not known yet.
std::optional<std::vector<ObjectRef>> firstRecords(Session& s, std::span<const ObjectRef> level) {
    std::vector<ObjectRef> records;
    for (const ObjectRef& node : level) {
        if (node.path != atspi_name::kRootPath) {
            records.push_back(node);
            continue;
        }
        const Fact<std::vector<ObjectRef>>& children = factsOf(s.memo, node).children;
        if (!children.ok()) return std::nullopt;
        for (const ObjectRef& child : children.value)
            if (!isNullRef(child)) records.push_back(child);
    }
    return records;
}

}  // namespace

void queueRecordReads(Session& s, const ObjectRef& object) {
    Memo& m = s.memo;
    const Facts& facts = factsOf(m, object);
    // Only what the cache told: a node it does not list is read as asked.
    if (!facts.role.ok() || !facts.states.ok()) return;
    // Until the toolkit is known, only what it says is showing.
    const ToolkitHabits habits = toolkitHabitsOf(m, object.bus).value_or(ToolkitHabits{});
    if (shownIn(habits, facts.states.value)) extentsOf(m, object);
    if (!actionCountOf(m, object)) actionNameOf(m, object, 0);
    // The cache's interfaces tell editable text apart; no list is fetched here.
    const bool editable = facts.interfaces.ok() &&
                          (facts.interfaces.value & atspi_interface::kText) != 0 &&
                          (facts.interfaces.value & atspi_interface::kEditableText) != 0;
    switch (valueKindOf(facts.role.value, editable ? EditableText::yes : EditableText::no)) {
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
    if (level.empty() || level.front().bus.empty() || s.prefetched.contains(level.front().bus)) return;
    const std::optional<std::vector<ObjectRef>> records = firstRecords(s, level);
    if (!records) return;
    s.prefetched.insert(level.front().bus);
    std::unordered_set<ObjectRef, ObjectRefHash> seen(records->begin(), records->end());
    std::deque<ObjectRef> queue(records->begin(), records->end());
    size_t queued = 0;
    while (!queue.empty() && queued < s.hint.treeRecords) {
        const ObjectRef node = std::move(queue.front());
        queue.pop_front();
        queueRecordReads(s, node);
        ++queued;
        const Fact<std::vector<ObjectRef>>& children = factsOf(s.memo, node).children;
        const std::vector<ObjectRef>* below = children.ok() ? &children.value : nullptr;
        // A whole list whose order the cache cannot vouch for is asked for
        // now, and its members read ahead with it. Other lists are read when
        // the walk gets there, and what lies below them with them.
        if (!below) {
            const auto members = s.memo.cachedMembers.find(node);
            if (members == s.memo.cachedMembers.end()) continue;
            childrenOf(s.memo, node);
            below = &members->second;
        }
        for (const ObjectRef& child : *below) {
            if (!isNullRef(child) && seen.insert(child).second) queue.push_back(child);
        }
    }
}

}  // namespace drovane::platform::linux_desktop
