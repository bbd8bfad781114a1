// The seam's element on the accessibility bus, and how to find what it names.
//
// An element is an object by its bus name and path, or the application of a
// process, whose bus name is looked up in each operation that uses it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/atspi/reply.h"
#include "platform/linux/atspi/session.h"
#include "platform/value.h"

namespace drovane::platform {

struct Element {
    // The object; an application element made for a process has the root
    // path and no bus name of its own.
    linux_desktop::ObjectRef object;
    // The process an application element was made for.
    std::optional<int32_t> process;
    // An X window standing in for an accessible window of `process`, which
    // has no accessible application (atspi/stand_ins.h).
    std::optional<uint32_t> xWindow;
};

}  // namespace drovane::platform

namespace drovane::platform::linux_desktop {

ElementRef elementOf(const ObjectRef& object);
ElementRef applicationElement(int32_t pid);

// The object an element names, an application element's bus looked up by
// its process; an empty bus when it has none.
ObjectRef objectOf(Session& s, const Element& element);

// The process of the application `object` belongs to.
std::optional<int32_t> processOf(Session& s, const Element& element, const ObjectRef& object);

}  // namespace drovane::platform::linux_desktop
