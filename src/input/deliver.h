// How a synthesized event reaches its target: one process, or the whole
// system.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace drovane {

// Posts `event` to process `pid` when pid is 1 or more, otherwise (absent,
// 0, negative) system-wide at the HID tap, where it is routed like hardware
// input. A null event is ignored. The event stays the caller's to release.
void deliver(platform::Ref event, std::optional<int32_t> pid);

}  // namespace drovane
