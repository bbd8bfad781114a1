// Toolkit habits from the toolkit's name and version.
#include "platform/linux/atspi/toolkit.h"

#include <charconv>

namespace drovane::platform::linux_desktop {

namespace {

int majorVersion(std::string_view version) {
    int major = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), major);
    return error == std::errc{} && end != version.data() ? major : 0;
}

}  // namespace

ToolkitHabits habitsOf(std::string_view toolkitName, std::string_view version) {
    ToolkitHabits habits;
    if (toolkitName == "GTK" && majorVersion(version) >= 4) {
        habits.windowRelativeExtents = true;
        habits.visibleForShowing = true;
    }
    return habits;
}

std::optional<ToolkitHabits> toolkitHabitsOf(Memo& memo, const std::string& bus) {
    const Fact<std::string>* name = toolkitNameOf(memo, bus);
    const Fact<std::string>* version = toolkitVersionOf(memo, bus);
    if (!name || !version) return std::nullopt;
    return habitsOf(name->ok() ? name->value : std::string_view{},
                    version->ok() ? version->value : std::string_view{});
}

bool shownIn(const ToolkitHabits& habits, StateSet states) {
    return hasState(states, atspi_state::kShowing) ||
           (habits.visibleForShowing && hasState(states, atspi_state::kVisible));
}

}  // namespace drovane::platform::linux_desktop
