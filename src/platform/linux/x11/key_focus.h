// Keys for one process go to its window once that window is the active
// one: toolkits take keys only in the window that has the focus.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// A process whose window would not become active, and when it would not.
struct Refusal {
    int32_t pid = 0;
    std::chrono::steady_clock::time_point at;
};

// Whether keys may go to `pid` now: its window is active, or was made
// active within half a second. A refusal is remembered: while a text is
// being typed (`typingText`) the process is not waited for again, nor for a
// key-up right after its key-down, so a long text costs one wait, not one
// per character.
bool focusOn(Display& d, int32_t pid, bool typingText);

// Forgets the last refusal (a new text begins, or one ends).
void forgetRefusal();

}  // namespace drovane::platform::linux_desktop
