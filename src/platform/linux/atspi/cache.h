// What an application's Cache.GetItems can be trusted with. The cache has
// gaps: tables, tree views and menus report -1 children and leave theirs
// out, and stack or notebook pages may name a parent that does not list
// them. A node's children are taken from the cache only when the cache is
// whole for it; every other list is read live, so a walk over the cache
// gives exactly the records of a live walk.
#pragma once

#include <span>
#include <unordered_map>
#include <vector>

#include "platform/linux/atspi/reply.h"

namespace drovane::platform::linux_desktop {

using ChildLists = std::unordered_map<ObjectRef, std::vector<ObjectRef>, ObjectRefHash>;

// The children, in order, of every cached node whose child count is known
// (not negative) and equals the number of cached items naming it as their
// parent, with the indices 0 .. count-1 each once.
ChildLists trustedChildren(std::span<const CacheRow> rows);

}  // namespace drovane::platform::linux_desktop
