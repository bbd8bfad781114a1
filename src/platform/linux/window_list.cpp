// windowList: the window manager's managed windows, or the compositor's
// application windows, front to back.
#include "platform/linux/desktop.h"
#include "platform/linux/wayland/windows.h"
#include "platform/linux/x11/display.h"
#include "platform/linux/x11/windows.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

// On-screen windows only, desktop windows left out, as the seam asks: that
// is what the managed viewable windows are. Without a display there is no
// list; a window whose geometry could not be read has no frame and is left
// out.
std::optional<std::vector<WindowInfo>> windowList() {
    if (desktopKind() == DesktopKind::wayland) {
        std::optional<std::vector<SwayWindow>> windows = wayland::windows();
        if (!windows) return std::nullopt;
        std::vector<WindowInfo> list;
        for (SwayWindow& window : *windows)
            list.push_back(WindowInfo{.id = window.id,
                                      .pid = window.pid,
                                      .owner = std::move(window.appId),
                                      .title = std::move(window.title),
                                      .layer = 0,
                                      .bounds = window.frame});
        return list;
    }
    Display* d = display();
    if (!d) return std::nullopt;
    std::vector<WindowInfo> list;
    for (ManagedWindow& window : managedWindows(*d, WithText::yes)) {
        if (!window.frame) continue;
        list.push_back(WindowInfo{
            .id = window.id,
            .pid = window.pid.value_or(0),
            .owner = std::move(window.owner),
            .title = std::move(window.title),
            .layer = window.layer,
            .bounds = *window.frame,
        });
    }
    return list;
}

}  // namespace drovane::platform
