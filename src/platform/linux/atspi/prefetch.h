// The reads of a tree walk's records, sent ahead from the cache's skeleton.
//
// The tree dump asks one level at a time and waits for each; with the
// skeleton known from the cache, the live reads of every level it will come
// to can go out at once, so the application works through them without
// waiting for the tool between levels.
#pragma once

#include <span>

#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

// Queues the reads a dump record needs (extents, actions, text, values) for
// the nodes from `level` down that the cache's trusted lists reach, breadth
// first, as many as the operation's hint has records; once per application
// and operation. The reads are the very ones the records would ask for,
// only sooner. An application element is no record: below it, the walk
// starts with its children, once they are known.
void prefetchBelow(Session& s, std::span<const ObjectRef> level);

// The reads of one record that are not in the cache, queued now.
void queueRecordReads(Session& s, const ObjectRef& object);

}  // namespace drovane::platform::linux_desktop
