// The connection to the accessibility bus: opened on the first accessibility
// call as an ordinary client of that bus (never a connection straight to an
// application), and kept for the life of the process.
#pragma once

#include <systemd/sd-bus.h>

#include <optional>

namespace drovane::platform::linux_desktop {

// The connection, or null when no accessibility bus can be reached. A
// failed attempt is not repeated within the same operation.
sd_bus* accessibilityBus();

// Closes a connection that broke; the next operation opens a new one.
void dropAccessibilityBus();

// Lets the next operation try again after a failed attempt.
void forgetFailedConnect();

// The session's accessibility switch (org.a11y.Status.IsEnabled on the
// session bus), when the session bus answers.
std::optional<bool> accessibilityEnabled();

}  // namespace drovane::platform::linux_desktop
