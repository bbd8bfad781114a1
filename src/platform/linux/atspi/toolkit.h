// What a toolkit reports its own way, told by the name and version the
// application gives for its toolkit, and the rules that follow from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/atspi/facts.h"
#include "platform/linux/atspi/states.h"

namespace drovane::platform::linux_desktop {

struct ToolkitHabits {
    // Extents relative to the top level, whatever coordinates were asked
    // for, and points taken the same way by GetAccessibleAtPoint (GTK 4,
    // which has no screen coordinates on any backend).
    bool windowRelativeExtents = false;
    // VISIBLE on everything drawn and SHOWING on the top levels alone
    // (GTK 4.8).
    bool visibleForShowing = false;
};

ToolkitHabits habitsOf(std::string_view toolkitName, std::string_view version);

// The habits of the application on `bus`; none while its toolkit's name and
// version are still to be fetched (they are queued then). An application
// that does not say is taken to report as asked.
std::optional<ToolkitHabits> toolkitHabitsOf(Memo& memo, const std::string& bus);

// Whether an object in these states is on screen, as far as its toolkit
// tells.
bool shownIn(const ToolkitHabits& habits, StateSet states);

}  // namespace drovane::platform::linux_desktop
