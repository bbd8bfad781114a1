// The connection to the accessibility bus, kept for the life of the process.
//
// It is opened on the first accessibility call as an ordinary client of that
// bus, never as a connection straight to an application.
#pragma once

#include <systemd/sd-bus.h>

#include <optional>

namespace drovane::platform::linux_desktop {

// The connection, or null when no accessibility bus can be reached. A
// failed attempt is not repeated within the same operation.
sd_bus* accessibilityBus();

// Closes a connection that broke; the next operation opens a new one.
void dropAccessibilityBus();

// The session's accessibility switch (org.a11y.Status.IsEnabled on the
// session bus), when the session bus answers.
std::optional<bool> accessibilityEnabled();

}  // namespace drovane::platform::linux_desktop
