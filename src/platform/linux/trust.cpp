// axIsProcessTrusted: whether this desktop can be operated.
//
// It can when the desktop takes synthesized input (the X display's XTEST,
// or the compositor's virtual pointer and keyboard), the accessibility bus
// answers, and the toolkits' accessibility is on (the session's switch, or an
// application already registered with the registry).
#include "platform/linux/atspi/applications.h"
#include "platform/linux/atspi/connection.h"
#include "platform/linux/atspi/session.h"
#include "platform/linux/desktop.h"
#include "platform/linux/wayland/connection.h"
#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

bool inputUsable() {
    if (desktopKind() != DesktopKind::wayland) return displayUsable();
    const Compositor* c = compositor();
    return c && canMakeInput(*c);
}

}  // namespace

bool axIsProcessTrusted() {
    if (!inputUsable()) return false;
    const OwnOperation operation;
    if (!accessibilityBus()) return false;
    const Applications& applications = applicationsOf(session());
    if (!applications.registryAnswered) return false;
    const std::optional<bool> enabled = accessibilityEnabled();
    return (enabled && *enabled) || !applications.busOfPid.empty();
}

}  // namespace drovane::platform
