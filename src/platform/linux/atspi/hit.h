// The deepest accessible object of an application at a screen point.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

// The object of `application` (any object of it; its bus is what counts)
// at (x, y), which must be finite; `pid` is its process, when known, for
// the X side's window frames. `hit` is set on success only.
AxError objectAtPoint(Session& s, const ObjectRef& application, std::optional<int32_t> pid, float x, float y,
                      ObjectRef* hit);

}  // namespace drovane::platform::linux_desktop
