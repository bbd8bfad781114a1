// What a process's accessible application says of its windows, for
// desktops whose window list names no process: there a window is the
// process's when its title is that of one of the process's top levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drovane::platform::linux_desktop {

struct AccessibleWindows {
    // The titles of the shown top levels, one per top level, in the
    // application's order; untitled ones are left out.
    std::vector<std::string> titles;
    // The application's accessible name (GTK's program name, Qt's
    // application name), "" when it has none.
    std::string application;
};

// Nothing when `pid` has no application on the accessibility bus or it did
// not answer.
std::optional<AccessibleWindows> accessibleWindowsOf(int32_t pid);

}  // namespace drovane::platform::linux_desktop
