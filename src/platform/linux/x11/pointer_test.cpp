// The wheel's pixels as line presses, and the buttons of pointer events.
#include "platform/linux/x11/pointer.h"

#include <gtest/gtest.h>

#include <climits>

namespace drovane::platform::linux_desktop {
namespace {

TEST(Wheel, PixelsBecomeLinesWithEveryStartedLineAndACap) {
    struct Case {
        int32_t pixels;
        int32_t lines;
    };
    const Case cases[] = {
        {0, 0},    {1, 1},     {-1, -1},     {10, 1},          {11, 2},       {-30, -3},
        {999, 100}, {1000, 100}, {-1001, -100}, {INT32_MAX, 100}, {INT32_MIN, -100},
    };
    for (const Case& c : cases) EXPECT_EQ(wheelLines(c.pixels), c.lines) << c.pixels;
}

TEST(Buttons, EachButtonEventPressesOrReleasesItsButton) {
    struct Case {
        EventType type;
        uint8_t button;
        ButtonState state;
    };
    const Case cases[] = {
        {EventType::leftMouseDown, kLeftButton, ButtonState::down},
        {EventType::leftMouseUp, kLeftButton, ButtonState::up},
        {EventType::rightMouseDown, kRightButton, ButtonState::down},
        {EventType::rightMouseUp, kRightButton, ButtonState::up},
        {EventType::mouseMoved, 0, ButtonState::up},
        {EventType::leftMouseDragged, 0, ButtonState::up},
        {EventType::scrollWheel, 0, ButtonState::up},
    };
    for (const Case& c : cases) {
        const ButtonChange change = buttonChangeOf(c.type);
        EXPECT_EQ(change.button, c.button) << static_cast<int>(c.type);
        EXPECT_EQ(change.state, c.state) << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
