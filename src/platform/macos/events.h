// Synthetic input over a given backend state.
#pragma once

#include <span>

#include "platform/macos/state.h"
#include "platform/platform.h"

namespace drovane::platform::macos {

// The seam's postEvents with the event source of `state`: the seam passes
// the process's state, and a fresh state shows when its source is made.
bool postEventsWith(BackendState& state, std::span<const InputEvent> events, Target target);

}  // namespace drovane::platform::macos
