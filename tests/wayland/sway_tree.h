// What sway itself says of its windows, read with swaymsg: the oracle the
// Wayland tests hold drovane's answers against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop_support.h"

namespace drovane::desktop {

struct SwayView {
    int64_t id = 0;
    int64_t pid = 0;
    std::string title;
    bool focused = false;
    json rect;         // below the title bar, screen coordinates
    json windowRect;   // the application's window inside rect
    json decoRect;     // the title bar
};

// Every application window in the tree (swaymsg -t get_tree), in tree order.
std::vector<SwayView> swayViews();

// The first window of `pid`, if it has one.
std::optional<SwayView> swayViewOf(int32_t pid);

// The application's own window area of `view` on screen.
Spot contentOrigin(const SwayView& view);

}  // namespace drovane::desktop
