// The window questions answered from sway's tree, and activation through
// its focus command; without sway's IPC, activation through the toplevel
// list.
#include "platform/linux/wayland/windows.h"

#include <algorithm>
#include <string>

#include "platform/linux/wayland/state.h"
#include "platform/linux/wayland/toplevel_owners.h"

namespace drovane::platform::linux_desktop::wayland {

namespace {

std::vector<SwayWindow> windowsOf(const std::optional<std::vector<SwayWindow>>& all, int32_t pid) {
    std::vector<SwayWindow> mine;
    if (!all || pid < 1) return mine;
    for (const SwayWindow& w : *all)
        if (w.pid == pid) mine.push_back(w);
    return mine;
}

std::vector<SwayWindow> windowsOf(int32_t pid) { return windowsOf(windows(), pid); }

// sway answers a list with one result per command; the focus command is one.
bool focus(int64_t id) {
    const std::optional<std::string> answer =
        swayRequest(waylandState().sway, kSwayRunCommand, "[con_id=" + std::to_string(id) + "] focus");
    return answer && answer->find("\"success\": true") != std::string::npos;
}

// Without sway's IPC, a process's windows are known by title only.
bool anyActive(const std::vector<ToplevelView>& mine) {
    return std::any_of(mine.begin(), mine.end(), [](const ToplevelView& t) { return t.activated; });
}

bool activateFirst(const std::vector<ToplevelView>& mine) {
    Compositor* c = connectedCompositor();
    return !mine.empty() && c && activateToplevel(*c, mine.front().id);
}

bool contains(const Rect& r, Point p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

}  // namespace

std::optional<std::vector<SwayWindow>> windows() {
    const std::optional<std::string> tree = swayRequest(waylandState().sway, kSwayGetTree, "");
    if (!tree) return std::nullopt;
    return windowsOfTree(*tree);
}

bool ownsActiveWindow(int32_t pid) {
    const std::optional<std::vector<SwayWindow>> all = windows();
    if (pid < 1) return false;
    if (!all) return anyActive(toplevelsOfProcess(pid));
    for (const SwayWindow& w : *all)
        if (w.focused) return w.pid == pid;
    return false;
}

bool activateTopWindow(int32_t pid) {
    const std::optional<std::vector<SwayWindow>> all = windows();
    if (!all) return activateFirst(toplevelsOfProcess(pid));
    const std::vector<SwayWindow> mine = windowsOf(all, pid);
    return !mine.empty() && focus(mine.front().id);
}

bool bringProcessForward(int32_t pid) {
    const std::optional<std::vector<SwayWindow>> all = windows();
    if (!all) {
        const std::vector<ToplevelView> mine = toplevelsOfProcess(pid);
        return anyActive(mine) || activateFirst(mine);
    }
    const std::vector<SwayWindow> mine = windowsOf(all, pid);
    if (mine.empty()) return false;
    for (const SwayWindow& w : mine)
        if (w.focused) return true;
    return focus(mine.front().id);
}

bool activateWindowNear(int32_t pid, Point origin, double tolerance) {
    const std::vector<SwayWindow> mine = windowsOf(pid);
    std::vector<std::optional<Rect>> frames;
    for (const SwayWindow& w : mine) frames.push_back(w.frame);
    const std::optional<size_t> best = nearestFrameOrigin(frames, origin, tolerance);
    return best && focus(mine[*best].id);
}

std::vector<ProcessWindow> processWindows(int32_t pid) {
    std::vector<ProcessWindow> found;
    for (const SwayWindow& w : windowsOf(pid))
        found.push_back(ProcessWindow{.id = static_cast<uint32_t>(w.id),
                                      .frame = w.frame,
                                      .client = w.content,
                                      .title = w.title,
                                      .xwayland = w.xwayland});
    return found;
}

bool activateProcessWindow(int32_t pid, uint32_t id) {
    for (const SwayWindow& w : windowsOf(pid))
        if (w.id == static_cast<int64_t>(id)) return focus(w.id);
    return false;
}

std::optional<Rect> topWindowFrameAt(int32_t pid, Point at) {
    for (const SwayWindow& w : windowsOf(pid))
        if (contains(w.frame, at)) return w.frame;
    return std::nullopt;
}

}  // namespace drovane::platform::linux_desktop::wayland
