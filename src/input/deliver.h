// How synthesized events reach their target: one process, or the whole
// system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace drovane {

// Posts `events` to process `pid` when pid is 1 or more, otherwise (absent,
// 0, negative) system-wide, where they are routed like hardware input. All
// or none of them are posted: false when the desktop could not make them.
bool deliver(std::span<const platform::InputEvent> events, std::optional<int32_t> pid);

}  // namespace drovane
