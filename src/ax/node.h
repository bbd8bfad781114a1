// The record that describes one accessibility element: its role, label,
// actions and frame. The tree dump and the probe report print the same record.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ax/readers.h"

namespace drovane {

struct NodeRecord {
    int64_t i = 0;
    std::string role;
    std::string label;
    std::vector<std::string> actions;
    std::optional<Frame> frame;
    // The level below the application element; only the tree dump sets it.
    std::optional<int> depth;
};

// Everything a record is made of, in the order the reads are laid out in a
// batch: the role, the four label attributes, the action names, then the
// position and size.
inline constexpr std::string_view kNodeAttributes[] = {
    "AXRole",   "AXTitle",    "AXDescription", "AXValue",
    "AXFilename", platform::kActionNames, "AXPosition", "AXSize"};
inline constexpr size_t kNodeAttributeCount = std::size(kNodeAttributes);

// The record of an element from the reads of kNodeAttributes, in order.
NodeRecord nodeFrom(std::span<const platform::Read> reads, int64_t index);

NodeRecord axNode(const ElementRef& element, int64_t index);
// The records of several elements, read in one round trip; the first one
// gets `firstIndex` and the others count on from there.
std::vector<NodeRecord> axNodes(std::span<const ElementRef> elements, int64_t firstIndex);

}  // namespace drovane
