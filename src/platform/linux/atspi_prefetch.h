// The tree dump asks one level at a time and waits for each; with the
// skeleton known from the cache, the live reads of every level it will come
// to can go out at once, so the application works through them without
// waiting for the tool between levels.
#pragma once

#include <span>

#include "platform/linux/atspi_session.h"

namespace drovane::platform::linux_desktop {

// Nodes prefetched at most: the tree dump's default budget of records.
inline constexpr size_t kPrefetchLimit = 1500;

// Queues the reads a dump record needs (extents, actions, text, values) for
// the nodes below `level` that the cache's trusted lists reach, breadth
// first, up to kPrefetchLimit; once per application and operation. The
// reads are the very ones the records would ask for, only sooner.
void prefetchBelow(Session& s, std::span<const ObjectRef> level);

// The reads of one record that are not in the cache, queued now.
void queueRecordReads(Session& s, const ObjectRef& object);

}  // namespace drovane::platform::linux_desktop
