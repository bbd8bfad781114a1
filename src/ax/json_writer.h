// The JSON form of the reports: node records (tree dump, probe report) and
// window entries. Output is always valid UTF-8 on one line: text from the
// platform that is not valid UTF-8 is written with U+FFFD in its place.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "ax/node.h"
#include "platform/platform.h"

namespace drovane {

// A JSON array of node records, keys in the order "i", "role", "label",
// "actions", "x", "y", "width", "height", "depth". A frame with any
// non-finite number is left out whole, so no key is ever null. Nothing when
// the writer fails.
std::optional<std::string> writeNodes(std::span<const NodeRecord> records);

// A JSON array of windows, each with the nine keys "id", "pid", "owner",
// "title", "layer", "x", "y", "width", "height"; a window whose bounds are
// not all finite is left out. Nothing when the writer fails.
std::optional<std::string> writeWindows(std::span<const platform::WindowInfo> windows);

}  // namespace drovane
