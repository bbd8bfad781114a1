// The attributes the core reads, in its vocabulary ("AXRole", "AXTitle",
// kActionNames, ...), as AT-SPI2 answers them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// The read of attribute `name` of `element` (which names `object`) once the
// facts it needs are known; none while some are still to be fetched (they
// are queued then).
std::optional<Read> attributeRead(Session& s, const Element& element, const ObjectRef& object,
                                  std::string_view name);

}  // namespace drovane::platform::linux_desktop
