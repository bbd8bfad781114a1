// axSetAttribute and axPerformAction on elements of the bus.
#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/session.h"
#include "platform/linux/atspi/stand_ins.h"
#include "platform/linux/atspi/writes.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

AxError axSetAttribute(const ElementRef& element, std::string_view name, const Value& value) {
    if (!element) return AxError::illegalArgument;
    const OwnOperation operation;
    Session& s = session();
    const ObjectRef object = objectOf(s, *element);
    if (object.bus.empty()) return AxError::cannotComplete;
    return writeAttribute(s, *element, object, name, value);
}

AxError axPerformAction(const ElementRef& element, std::string_view action) {
    if (!element) return AxError::illegalArgument;
    const OwnOperation operation;
    Session& s = session();
    const ObjectRef object = objectOf(s, *element);
    if (answeredByX(*element, object)) return standInAction(*element, action);
    if (object.bus.empty()) return AxError::cannotComplete;
    return performAction(s, *element, object, action);
}

}  // namespace drovane::platform
