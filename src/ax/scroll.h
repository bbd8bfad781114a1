// Scrolling the content under a point through accessibility.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace drovane {

bool axScroll(int32_t pid, platform::Point at, double wheel, std::optional<platform::Point> window);

}  // namespace drovane
