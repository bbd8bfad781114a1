// Attribute writes and actions in the core's vocabulary ("AXValue",
// "AXSelected", "AXPress", "AXRaise", ...), as AT-SPI2 calls.
#pragma once

#include <string_view>

#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// Writes attribute `name` of `element`, which names `object` (a bus
// object, its bus known).
AxError writeAttribute(Session& s, const Element& element, const ObjectRef& object, std::string_view name,
                       const Value& value);

AxError performAction(Session& s, const Element& element, const ObjectRef& object, std::string_view action);

}  // namespace drovane::platform::linux_desktop
