// The CGEvent of one of the seam's input events.
#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "platform/macos/cf_owned.h"
#include "platform/platform.h"

namespace drovane::platform::macos {

// The event with every field the input event sets; null when the window
// server makes none. `source` may be null.
CfOwned<CGEventRef> quartzEventOf(const InputEvent& event, CGEventSourceRef source);

}  // namespace drovane::platform::macos
