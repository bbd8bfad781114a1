// Pointer and key events through the compositor's virtual devices. There is
// no sending to one process on Wayland: the compositor routes keys to the
// focused window and the pointer to the surface under it.
#pragma once

#include <string_view>

#include "platform/linux/wayland/connection.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

void postWaylandPointerEvent(Compositor& c, const InputEvent& event);
void postWaylandKeyEvent(Compositor& c, const InputEvent& event);

// The text about to be typed, so its characters go into as few keymaps as
// they fit, and its end.
void beginWaylandTyping(std::string_view text);
void endWaylandTyping();

}  // namespace drovane::platform::linux_desktop
