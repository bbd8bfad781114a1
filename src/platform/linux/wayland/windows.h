// The windows of a Wayland desktop, from sway's IPC: the list, one
// process's windows, and activation (a focus command, which also raises a
// floating window). Without sway's IPC there is no list, no geometry and
// no window of a process, but a process's application can still be brought
// forward through the compositor's toplevel list (toplevel_owners.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/linux/process_windows.h"
#include "platform/linux/wayland/sway/tree.h"

namespace drovane::platform::linux_desktop::wayland {

// The application windows, front to back; nothing without an answer.
std::optional<std::vector<SwayWindow>> windows();

bool ownsActiveWindow(int32_t pid);
bool activateTopWindow(int32_t pid);
bool bringProcessForward(int32_t pid);
bool activateWindowNear(int32_t pid, Point origin, double tolerance);
std::vector<ProcessWindow> processWindows(int32_t pid);
bool activateProcessWindow(int32_t pid, uint32_t id);
std::optional<Rect> topWindowFrameAt(int32_t pid, Point at);

}  // namespace drovane::platform::linux_desktop::wayland
