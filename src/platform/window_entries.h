// The window list from loose entries, as the macOS window server gives it
// (and a simulated scene holds it): a list of dictionaries keyed by the
// window server's names, any of which may be missing or of another type.
// One set of rules turns them into window information.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drovane::platform {

// The window server's keys, as it names them.
inline constexpr std::string_view kWindowNumber = "kCGWindowNumber";
inline constexpr std::string_view kWindowOwnerPID = "kCGWindowOwnerPID";
inline constexpr std::string_view kWindowOwnerName = "kCGWindowOwnerName";
inline constexpr std::string_view kWindowName = "kCGWindowName";
inline constexpr std::string_view kWindowLayer = "kCGWindowLayer";
inline constexpr std::string_view kWindowBounds = "kCGWindowBounds";
// The keys of a bounds dictionary.
inline constexpr std::string_view kBoundsKeys[] = {"X", "Y", "Width", "Height"};

// The windows in the order of the entries. Nothing when `entries` is not a
// list of dictionaries. An entry without a whole window number, or without
// bounds that are a dictionary of four numbers, is left out; a
// missing or mistyped process (whole number), owner and title (strings) or
// layer (whole number) takes 0 or "".
std::optional<std::vector<WindowInfo>> windowsOfEntries(const Value& entries);

}  // namespace drovane::platform
