// Bringing a window, named by its origin, and its application to the front.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace drovane {

bool axRaise(int32_t pid, platform::Point origin);

}  // namespace drovane
