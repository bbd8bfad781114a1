// The focused element of an application.
//
// One Collection call where the application offers it, else a bounded
// breadth-first search of its active window for the deepest element in the
// FOCUSED state.
#pragma once

#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

// Nodes a search without Collection looks at, at most.
inline constexpr size_t kFocusSearchLimit = 2000;

// The focused descendant of the application root `application`; fails with
// AxError::noValue when nothing has the focus.
const Fact<ObjectRef>& focusedElement(Session& s, const ObjectRef& application);

}  // namespace drovane::platform::linux_desktop
