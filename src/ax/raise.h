// Bringing a window, named by its origin, and its application to the front.
#pragma once

#include <cstdint>

namespace drovane {

bool axRaise(int32_t pid, double x, double y);

}  // namespace drovane
