// The window questions of process_windows.h, each asked of the desktop the
// tool runs on.
#include "platform/linux/process_windows.h"

#include <cmath>

#include "platform/linux/desktop.h"
#include "platform/linux/wayland/windows.h"
#include "platform/linux/x11/process_windows.h"

namespace drovane::platform::linux_desktop {

namespace {

bool onWayland() { return desktopKind() == DesktopKind::wayland; }

}  // namespace

bool ownsActiveWindow(int32_t pid) {
    return onWayland() ? wayland::ownsActiveWindow(pid) : x11::ownsActiveWindow(pid);
}

bool activateTopWindow(int32_t pid) {
    return onWayland() ? wayland::activateTopWindow(pid) : x11::activateTopWindow(pid);
}

bool bringProcessForward(int32_t pid) {
    return onWayland() ? wayland::bringProcessForward(pid) : x11::bringProcessForward(pid);
}

bool activateWindowNear(int32_t pid, Point origin, double tolerance) {
    return onWayland() ? wayland::activateWindowNear(pid, origin, tolerance)
                       : x11::activateWindowNear(pid, origin, tolerance);
}

std::vector<ProcessWindow> processWindows(int32_t pid) {
    return onWayland() ? wayland::processWindows(pid) : x11::processWindows(pid);
}

bool activateProcessWindow(int32_t pid, uint32_t id) {
    return onWayland() ? wayland::activateProcessWindow(pid, id) : x11::activateProcessWindow(pid, id);
}

std::optional<Rect> topWindowFrameAt(int32_t pid, Point at) {
    return onWayland() ? wayland::topWindowFrameAt(pid, at) : x11::topWindowFrameAt(pid, at);
}

std::optional<size_t> nearestFrameOrigin(std::span<const std::optional<Rect>> frames, Point origin,
                                         double tolerance) {
    std::optional<size_t> best;
    double bestDistance = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) continue;
        const double dx = std::fabs(frames[i]->x - origin.x);
        const double dy = std::fabs(frames[i]->y - origin.y);
        if (!(dx < tolerance && dy < tolerance)) continue;
        if (!best || dx + dy < bestDistance) {
            best = i;
            bestDistance = dx + dy;
        }
    }
    return best;
}

}  // namespace drovane::platform::linux_desktop
