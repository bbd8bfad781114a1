// The accessibility tree of an application, breadth-first, as node records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ax/node.h"

namespace drovane {

inline constexpr int64_t kDefaultMaxNodes = 1500;
// Children are read only down to this level, so the deepest level printed is
// one more.
inline constexpr int kExpansionLimit = 17;

// The records of the tree below the application element of `pid`, at most
// `maxNodes` of them, each with its level as "depth".
std::vector<NodeRecord> axTreeRecords(int32_t pid, int64_t maxNodes = kDefaultMaxNodes);
// The tree as one line of JSON; "[]" when there is nothing to show.
std::string axTreeJson(int32_t pid, int64_t maxNodes = kDefaultMaxNodes);
void axTree(int32_t pid, int64_t maxNodes = kDefaultMaxNodes);

}  // namespace drovane
