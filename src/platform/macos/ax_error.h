// The seam's accessibility errors are the platform's AXError numbers.
#pragma once

#include <ApplicationServices/ApplicationServices.h>

#include "platform/platform.h"

namespace drovane::platform::macos {

inline AxError axErrorOf(AXError error) { return static_cast<AxError>(error); }

}  // namespace drovane::platform::macos
