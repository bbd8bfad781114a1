// Everything the X side keeps between calls, in one place.
//
// The display connection with what was read from it, the text being typed,
// the last process that refused the focus, and the pointer of the events
// sent to one process.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <unordered_set>

#include "platform/linux/x11/display.h"
#include "platform/linux/x11/key_focus.h"
#include "platform/linux/x11/keymap.h"
#include "platform/linux/x11/sent_pointer.h"
#include "platform/linux/x11/typing.h"

namespace drovane::platform::linux_desktop {

struct XState {
    std::unique_ptr<Display> display;
    // The keymap read on `display`; it goes with the connection.
    KeymapReader keymap;
    Typing typing;
    // Active windows whose application was seen to keep no user time.
    std::unordered_set<xcb_window_t> withoutUserTime;
    std::optional<Refusal> refusal;
    SentPointer sent;
};

XState& xState();

}  // namespace drovane::platform::linux_desktop
