// Which of the compositor's toplevels belong to a process, where the
// compositor does not say (its toplevel list names no process): those
// whose title one of the process's accessible top levels carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/atspi/window_titles.h"
#include "platform/linux/wayland/toplevels.h"

namespace drovane::platform::linux_desktop {

// Of `all`, the toplevels of the process whose accessible top levels are
// `mine` and which goes by `names` (its accessible name, command and
// program file). A title that more toplevels carry than the process has top
// levels of is narrowed to the toplevels whose app_id is one of its names;
// a title still ambiguous then is left out: activating another
// application's window would send it input meant for this one.
std::vector<ToplevelView> ownedToplevels(const std::vector<ToplevelView>& all, const AccessibleWindows& mine,
                                         const std::vector<std::string>& names);

// The toplevels of `pid` on the compositor, read afresh; none without a
// toplevel list or an accessible application of the process.
std::vector<ToplevelView> toplevelsOfProcess(int32_t pid);

}  // namespace drovane::platform::linux_desktop
