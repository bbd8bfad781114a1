// The habits told by a toolkit's name and version.
#include "platform/linux/atspi/toolkit.h"

#include <gtest/gtest.h>

namespace drovane::platform::linux_desktop {
namespace {

TEST(ToolkitHabits, OnlyGtk4AndLaterReportWindowRelativeExtentsAndVisibleForShowing) {
    struct Case {
        const char* name;
        const char* version;
        bool gtk4;
    };
    const Case cases[] = {
        {"GTK", "4.8.3", true},   {"GTK", "4.14.0", true}, {"GTK", "5.0", true},
        {"GTK", "3.24.38", false}, {"gtk", "4.8.3", false}, {"GAIL", "4.8", false},
        {"Qt", "5.15.8", false},  {"GTK", "", false},      {"GTK", "four", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const ToolkitHabits habits = habitsOf(c.name, c.version);
        EXPECT_EQ(habits.windowRelativeExtents, c.gtk4) << c.name << " " << c.version;
        EXPECT_EQ(habits.visibleForShowing, c.gtk4) << c.name << " " << c.version;
    }
}

TEST(ToolkitHabits, VisibleStandsForShowingOnlyWhereTheToolkitNeverSetsShowing) {
    const StateSet visible = stateBit(atspi_state::kVisible);
    const StateSet showing = stateBit(atspi_state::kShowing) | visible;
    EXPECT_TRUE(shownIn(habitsOf("GTK", "4.8.3"), visible));
    EXPECT_FALSE(shownIn(habitsOf("GTK", "3.24.38"), visible));
    EXPECT_TRUE(shownIn(habitsOf("GTK", "3.24.38"), showing));
    EXPECT_FALSE(shownIn(habitsOf("GTK", "4.8.3"), StateSet{0}));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
