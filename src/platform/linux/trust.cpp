// axIsProcessTrusted: whether this desktop can be operated.
//
// It can when the display takes synthesized input, the accessibility bus
// answers, and the toolkits' accessibility is on (the session's switch, or an
// application already registered with the registry).
#include "platform/linux/atspi/applications.h"
#include "platform/linux/atspi/connection.h"
#include "platform/linux/atspi/session.h"
#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

bool axIsProcessTrusted() {
    if (!displayUsable()) return false;
    const OwnOperation operation;
    if (!accessibilityBus()) return false;
    const Applications& applications = applicationsOf(session());
    if (!applications.registryAnswered) return false;
    const std::optional<bool> enabled = accessibilityEnabled();
    return (enabled && *enabled) || !applications.busOfPid.empty();
}

}  // namespace drovane::platform
