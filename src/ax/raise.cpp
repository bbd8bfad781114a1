// The raise: the window by its origin, then its application.
#include "ax/raise.h"

#include "ax/hit_test.h"
#include "platform/operation.h"

namespace drovane {

bool axRaise(int32_t pid, Point origin) {
    const platform::Operation operation;
    const ElementRef application = platform::axApplication(pid);
    const ElementRef window = axWindowOf(application, origin);
    if (!window) return false;
    // Each step is a best effort; the window matched, so the answer is yes.
    platform::axPerformAction(window, "AXRaise");
    platform::axSetAttribute(application, "AXFrontmost", platform::Value(true));
    platform::activateApplication(pid);
    return true;
}

}  // namespace drovane
