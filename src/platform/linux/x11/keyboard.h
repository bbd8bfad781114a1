// Key events on the X display, always through XTEST: to the whole desktop,
// or to one process once its window is the active one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// A named key goes down or up with its modifiers; a key event without a
// key types its character on the key-down (pressed and released then) and
// does nothing on the key-up. With a pid, the process's topmost window is
// made active first when it is not; without one becoming active the keys go
// nowhere.
void postKeyEvent(Display& d, const InputEvent& event, std::optional<int32_t> pid);

}  // namespace drovane::platform::linux_desktop
