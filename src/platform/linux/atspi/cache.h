// What an application's Cache.GetItems can be trusted with. The cache has
// gaps: tables, tree views and menus report -1 children and leave theirs
// out, and stack or notebook pages may name a parent that does not list
// them. Nor is the order certain: the indices children give can disagree
// with their parent's own order (a GTK 3 window with a header bar, and the
// bar itself). A node's children are taken from the cache only when the
// cache is whole for it and there is at most one; every other list is read
// live, so a walk over the cache gives exactly the records of a live walk.
// The whole lists of more tell what to read ahead while their order comes.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/reply.h"

namespace drovane::platform::linux_desktop {

using ChildLists = std::unordered_map<ObjectRef, std::vector<ObjectRef>, ObjectRefHash>;

// The children, in the order of their indices, of every cached node whose
// child count is known (not negative) and equals the number of cached items
// naming it as their parent, with the indices 0 .. count-1 each once.
ChildLists wholeChildren(std::span<const CacheRow> rows);

}  // namespace drovane::platform::linux_desktop
