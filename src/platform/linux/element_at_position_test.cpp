// The hit-test against the fake application: its window under the point,
// then down by GetAccessibleAtPoint while the answers contain the point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/linux/atspi/element.h"
#include "platform/linux/fake_peer.h"

namespace drovane::platform::linux_desktop::fake {
namespace {

TEST_F(FakePeer, TheHitIsTheDeepestAnswerThatContainsThePoint) {
    struct Case {
        const char* what;
        float x;
        float y;
        AxError error;
        const char* path;  // of the hit, on success
    };
    // The window spans 10..310, the button 20..320, both from 30 down.
    const Case cases[] = {
        {"in the button", 50, 50, AxError::success, "/b"},
        {"in the window's strip left of the button", 15, 50, AxError::success, "/w"},
        {"outside the window", 5, 5, AxError::noValue, nullptr},
        {"not a number", std::nanf(""), 50, AxError::illegalArgument, nullptr},
        {"infinity", std::numeric_limits<float>::infinity(), 50, AxError::illegalArgument, nullptr},
    };
    const ElementRef application = axApplication(getpid());
    for (const Case& c : cases) {
        ElementRef hit;
        EXPECT_EQ(axElementAtPosition(application, c.x, c.y, &hit), c.error) << c.what;
        if (!c.path) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->object.path, c.path) << c.what;
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop::fake
