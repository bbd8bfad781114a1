// Making elements and finding what they name.
#include "platform/linux/atspi/element.h"

#include <memory>

#include "platform/linux/atspi/applications.h"
#include "platform/linux/atspi/names.h"

namespace drovane::platform::linux_desktop {

ElementRef elementOf(const ObjectRef& object) { return std::make_shared<const Element>(Element{object, {}, {}}); }

ElementRef applicationElement(int32_t pid) {
    return std::make_shared<const Element>(Element{ObjectRef{{}, atspi_name::kRootPath}, pid, {}});
}

ObjectRef objectOf(Session& s, const Element& element) {
    if (!element.process) return element.object;
    return ObjectRef{busOfProcess(s, *element.process), element.object.path};
}

std::optional<int32_t> processOf(Session& s, const Element& element, const ObjectRef& object) {
    if (element.process) return element.process;
    return processOfBus(s, object.bus);
}

}  // namespace drovane::platform::linux_desktop
