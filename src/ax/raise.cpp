#include "ax/raise.h"

#include "ax/hit_test.h"

namespace drovane {

bool axRaise(int32_t pid, double x, double y) {
    Owned application(platform::axApplication(pid));
    Owned window = axWindowOf(application.get(), x, y);
    if (!window) return false;
    // Each step is a best effort; the window matched, so the answer is yes.
    platform::axPerformAction(window.get(), "AXRaise");
    platform::axSetAttribute(application.get(), "AXFrontmost",
                             platform::WriteValue{platform::WriteValue::Type::booleanTrue, 0, {}});
    platform::activateApplication(pid);
    return true;
}

}  // namespace drovane
