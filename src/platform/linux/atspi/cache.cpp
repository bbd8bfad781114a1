// Which child lists of a cache are whole.
#include "platform/linux/atspi/cache.h"

namespace drovane::platform::linux_desktop {

ChildLists wholeChildren(std::span<const CacheRow> rows) {
    // The items naming each parent, in the order the cache lists them.
    std::unordered_map<ObjectRef, std::vector<const CacheRow*>, ObjectRefHash> named;
    for (const CacheRow& row : rows) named[row.parent].push_back(&row);

    // An object listed twice has two counts and two places: neither holds.
    std::unordered_map<ObjectRef, int, ObjectRefHash> listed;
    for (const CacheRow& row : rows) ++listed[row.object];

    ChildLists lists;
    for (const CacheRow& row : rows) {
        if (row.childCount < 0 || listed[row.object] != 1) continue;
        const auto count = static_cast<size_t>(row.childCount);
        const auto found = named.find(row.object);
        const size_t naming = found == named.end() ? 0 : found->second.size();
        if (naming != count) continue;
        std::vector<const CacheRow*> slots(count, nullptr);
        bool whole = true;
        if (found != named.end()) {
            for (const CacheRow* child : found->second) {
                const int32_t index = child->index;
                if (index < 0 || static_cast<size_t>(index) >= count || slots[static_cast<size_t>(index)]) {
                    whole = false;
                    break;
                }
                slots[static_cast<size_t>(index)] = child;
            }
        }
        if (!whole) continue;
        std::vector<ObjectRef> children;
        children.reserve(count);
        for (const CacheRow* child : slots) children.push_back(child->object);
        lists.emplace(row.object, std::move(children));
    }
    return lists;
}

}  // namespace drovane::platform::linux_desktop
