// axElementAtPosition: the hit-test of atspi/hit.h on an application
// element.
#include <cmath>

#include "platform/linux/atspi/element.h"
#include "platform/linux/atspi/hit.h"
#include "platform/linux/atspi/session.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

AxError axElementAtPosition(const ElementRef& application, float x, float y, ElementRef* hit) {
    if (!hit || !application || !std::isfinite(x) || !std::isfinite(y)) return AxError::illegalArgument;
    const OwnOperation operation;
    Session& s = session();
    const ObjectRef object = objectOf(s, *application);
    if (object.bus.empty()) return AxError::cannotComplete;
    ObjectRef found;
    const AxError error = objectAtPoint(s, object, processOf(s, *application, object), x, y, &found);
    if (error == AxError::success) *hit = elementOf(found);
    return error;
}

}  // namespace drovane::platform
