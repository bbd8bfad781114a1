// The accessibility tree on Wayland is the toolkit's, as on X11: the dump
// holds what a pyatspi walk of the same fields reads (frames aside, which
// the geometry tests check against the screen).
#include <gtest/gtest.h>

#include <string>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

json withoutFrames(json records) {
    for (json& r : records)
        for (const char* key : {"x", "y", "width", "height"}) r.erase(key);
    return records;
}

TEST(Tree, TheDumpIsWhatAPyatspiWalkReads) {
    struct Case {
        const char* toolkit;
        Fixture (*start)();
    };
    const Case cases[] = {
        {"GTK 3", [] { return startGtkFixture(Windows::one); }},
        {"Qt 5", startQtFixture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolkit);
        Fixture app = c.start();
        ASSERT_TRUE(app.ready.is_object());
        const std::string pid = std::to_string(app.appPid());
        const ProcessResult dump = runDrovane({"axtree", pid});
        EXPECT_EQ(dump.err, "");
        const json ours = parsed(dump.out);
        const json oracle = parsed(shellOutput("/usr/bin/python3 " + sourceDir() + "/axtree_oracle.py " + pid));
        ASSERT_TRUE(ours.is_array() && !ours.empty()) << dump.out.substr(0, 300);
        ASSERT_TRUE(oracle.is_array());
        EXPECT_EQ(withoutFrames(ours), withoutFrames(oracle));
        // The window's frame, placed on screen, which the toolkit cannot.
        EXPECT_TRUE(ours.front().contains("x")) << ours.front().dump();
    }
}

}  // namespace
}  // namespace drovane::desktop
