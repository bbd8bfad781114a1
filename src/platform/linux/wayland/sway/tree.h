// The application windows in sway's tree (get_tree), as the window list and
// activation need them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace drovane::platform::linux_desktop {

struct SwayWindow {
    int64_t id = 0;  // the container's id, which commands select with con_id
    int64_t pid = 0;
    std::string appId;  // app_id, or the X class of an XWayland window
    std::string title;
    Rect frame{};    // with the title bar and borders
    Rect content{};  // the application's own window geometry
    bool focused = false;
    bool xwayland = false;  // an X client, shown through XWayland
};

// The visible application windows of the tree, front to back: the focused
// one first, then floating windows from the top down, then the tiled ones
// in the order their containers were last focused. A malformed answer
// gives no window; a node missing what a window needs is left out.
std::vector<SwayWindow> windowsOfTree(std::string_view json);

}  // namespace drovane::platform::linux_desktop
