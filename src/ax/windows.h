// The on-screen windows as the window server reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace drovane {

struct WindowEntry {
    int64_t id = 0;
    int64_t pid = 0;
    std::string owner;
    std::string title;
    int64_t layer = 0;
    platform::Rect bounds;
};

// Only windows that are on screen, without desktop elements, relative to no
// window in particular.
inline constexpr uint32_t kWindowListOptions = 1 | 16;
inline constexpr uint32_t kNullWindow = 0;

// The windows in the window server's order, leaving out those without a
// window number or usable bounds; nothing when there is no list, or when it
// is not a list of dictionaries.
std::optional<std::vector<WindowEntry>> readWindows();
// The window list as one line of JSON, "[]" when there is nothing to list.
std::string windowsJson();
void listWindows();

}  // namespace drovane
