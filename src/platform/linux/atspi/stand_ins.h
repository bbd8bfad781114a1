// X windows standing in for the accessible windows of a process that has no
// accessible application (xterm, or any program without a bridge to the
// accessibility bus): each answers as a window with its frame, its title and
// "AXRaise", so raise works for it as for any other.
#pragma once

#include <string_view>

#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// Whether the X side answers for `element`, which names `object`: a stand-in
// window, or the application of a process missing from the bus.
bool answeredByX(const Element& element, const ObjectRef& object);

// A read of such an element. The application answers "AXWindows" only.
Read standInRead(Session& s, const Element& element, std::string_view name);

// "AXRaise" on a stand-in window activates and raises it.
AxError standInAction(const Element& element, std::string_view action);

}  // namespace drovane::platform::linux_desktop
