// Application elements, and the identity of elements: two handles name the
// same element when they name the same object on the bus.
#include <functional>

#include "platform/linux/atspi/element.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

// The bus name is looked up when the element is used, so an application
// element costs nothing until it is read.
ElementRef axApplication(int32_t pid) { return applicationElement(pid); }

namespace {

// What identifies an element: its object, an application element's bus
// looked up; the process for one not found on the bus.
struct Identity {
    ObjectRef object;
    std::optional<int32_t> process;
};

Identity identityOf(const Element& element) {
    if (!element.process) return Identity{element.object, {}};
    const OwnOperation operation;
    return Identity{objectOf(session(), element), element.process};
}

}  // namespace

// An application element made for a process names the same application as
// an element whose bus name is that process's.
bool sameElement(const ElementRef& a, const ElementRef& b) {
    if (!a || !b) return false;
    if (a->xWindow || b->xWindow) return a->xWindow == b->xWindow;
    if (a->process && b->process) return *a->process == *b->process;
    const Identity first = identityOf(*a);
    const Identity second = identityOf(*b);
    if (first.object.bus.empty() || second.object.bus.empty()) return false;
    return first.object == second.object;
}

size_t elementHash(const ElementRef& element) {
    if (!element) return 0;
    if (element->xWindow) return std::hash<uint32_t>{}(*element->xWindow);
    const Identity identity = identityOf(*element);
    if (identity.object.bus.empty()) return std::hash<int32_t>{}(identity.process.value_or(0));
    return ObjectRefHash{}(identity.object);
}

}  // namespace drovane::platform
