// Application elements and the trust query.
#include "platform/linux/atspi_connection.h"
#include "platform/linux/atspi_session.h"
#include "platform/linux/objects.h"
#include "platform/linux/x11_desktop.h"

namespace drovane::platform {

using namespace linux_desktop;

// The bus name is looked up on first use, so an application element costs
// nothing until it is read.
Ref axApplication(int32_t pid) { return newApplication(pid); }

// Trusted: the display takes synthesized input, the accessibility bus
// answers, and the toolkits' accessibility is on (the session's switch, or
// an application already registered with the registry).
bool axIsProcessTrusted() {
    if (!displayUsable()) return false;
    bool trusted = false;
    if (accessibilityBus()) {
        Session& s = session();
        busOfProcess(s, 0);  // lists the registry's applications
        const bool answered = s.registryAnswered;
        if (answered) {
            const std::optional<bool> enabled = accessibilityEnabled();
            trusted = (enabled && *enabled) || !s.busOfPid.empty();
        }
    }
    // Not part of an element's operation: nothing learnt here is kept.
    if (liveElements() == 0) endOperation();
    return trusted;
}

}  // namespace drovane::platform
