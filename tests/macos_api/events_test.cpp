// Synthetic input: the Quartz calls each input event becomes, posting all
// of a series or none of it, and the event source made once, lazily.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "backend_fixture.h"
#include "platform/macos/events.h"
#include "platform/platform.h"

namespace drovane {
namespace {

using platform::EventType;
using platform::InputEvent;
using platform::Key;
using platform::MouseButton;
using platform::Target;
using platform::macos::BackendState;
using Calls = std::vector<std::string>;

constexpr Target kSystem{};

std::span<const char16_t> units(std::u16string_view text) { return {text.data(), text.size()}; }

// A state whose source is made already, so that only the events' own calls
// are logged.
void makeSource(BackendState& state) {
    platform::macos::eventSourceOf(state);
    fake::reset();
}

TEST_F(MacosBackend, EachInputEventBecomesItsQuartzCalls) {
    constexpr int32_t kLeastWheel = std::numeric_limits<int32_t>::min();
    const struct {
        const char* what;
        InputEvent event;
        Calls calls;  // before the post
    } cases[] = {
        {"pointer moved", {.type = EventType::mouseMoved, .at = {10.5, 20}},
         {"CGEventCreateMouseEvent(source, 5, (10.5, 20), 0) -> event 1"}},
        {"left down", {.type = EventType::leftMouseDown, .at = {1, 2}},
         {"CGEventCreateMouseEvent(source, 1, (1, 2), 0) -> event 1"}},
        {"left up", {.type = EventType::leftMouseUp, .at = {1, 2}},
         {"CGEventCreateMouseEvent(source, 2, (1, 2), 0) -> event 1"}},
        {"right down",
         {.type = EventType::rightMouseDown, .at = {-3, 4}, .button = MouseButton::right},
         {"CGEventCreateMouseEvent(source, 3, (-3, 4), 1) -> event 1"}},
        {"right up", {.type = EventType::rightMouseUp, .at = {-3, 4}, .button = MouseButton::right},
         {"CGEventCreateMouseEvent(source, 4, (-3, 4), 1) -> event 1"}},
        {"left dragged", {.type = EventType::leftMouseDragged, .at = {7, 8.25}},
         {"CGEventCreateMouseEvent(source, 6, (7, 8.25), 0) -> event 1"}},
        {"second click of a series",
         {.type = EventType::leftMouseDown, .at = {1, 2}, .clickState = 2},
         {"CGEventCreateMouseEvent(source, 1, (1, 2), 0) -> event 1",
          "CGEventSetIntegerValueField(event 1, 1, 2)"}},
        {"click state set to 1 is set all the same",
         {.type = EventType::rightMouseUp, .at = {1, 2}, .button = MouseButton::right,
          .clickState = 1},
         {"CGEventCreateMouseEvent(source, 4, (1, 2), 1) -> event 1",
          "CGEventSetIntegerValueField(event 1, 1, 1)"}},
        {"wheel", {.type = EventType::scrollWheel, .at = {5, 6}, .wheel = -3},
         {"CGEventCreateScrollWheelEvent2(source, 0, 1, -3, 0, 0) -> event 1",
          "CGEventSetLocation(event 1, (5, 6))"}},
        {"wheel at its least", {.type = EventType::scrollWheel, .at = {0, 0}, .wheel = kLeastWheel},
         {"CGEventCreateScrollWheelEvent2(source, 0, 1, -2147483648, 0, 0) -> event 1",
          "CGEventSetLocation(event 1, (0, 0))"}},
        {"named key down", {.type = EventType::keyDown, .key = Key::returnKey},
         {"CGEventCreateKeyboardEvent(source, 36, down) -> event 1"}},
        {"named key up", {.type = EventType::keyUp, .key = Key::escape},
         {"CGEventCreateKeyboardEvent(source, 53, up) -> event 1"}},
        {"forward delete", {.type = EventType::keyDown, .key = Key::forwardDelete},
         {"CGEventCreateKeyboardEvent(source, 117, down) -> event 1"}},
        {"typed character: key code 0 carrying the character",
         {.type = EventType::keyDown, .text = units(u"\u00e9")},
         {"CGEventCreateKeyboardEvent(source, 0, down) -> event 1",
          "CGEventKeyboardSetUnicodeString(event 1, 1, 00E9)"}},
        {"typed surrogate pair", {.type = EventType::keyUp, .text = units(u"\U0001F600")},
         {"CGEventCreateKeyboardEvent(source, 0, up) -> event 1",
          "CGEventKeyboardSetUnicodeString(event 1, 2, D83D DE00)"}},
        {"shift and command",
         {.type = EventType::keyDown,
          .key = Key::tab,
          .modifiers = platform::kShift | platform::kCommand},
         {"CGEventCreateKeyboardEvent(source, 48, down) -> event 1",
          "CGEventSetFlags(event 1, 0x120000)"}},
        {"every modifier",
         {.type = EventType::keyUp,
          .key = Key::leftArrow,
          .modifiers = platform::kShift | platform::kControl | platform::kOption |
                       platform::kCommand},
         {"CGEventCreateKeyboardEvent(source, 123, up) -> event 1",
          "CGEventSetFlags(event 1, 0x1e0000)"}},
        {"no modifier, set: the flags are cleared",
         {.type = EventType::keyDown, .key = Key::space, .modifiers = platform::Modifiers{0}},
         {"CGEventCreateKeyboardEvent(source, 49, down) -> event 1",
          "CGEventSetFlags(event 1, 0x0)"}},
        {"typed character with a modifier",
         {.type = EventType::keyDown, .text = units(u"a"), .modifiers = platform::kOption},
         {"CGEventCreateKeyboardEvent(source, 0, down) -> event 1",
          "CGEventKeyboardSetUnicodeString(event 1, 1, 0061)",
          "CGEventSetFlags(event 1, 0x80000)"}},
    };
    BackendState state;
    makeSource(state);
    for (const auto& c : cases) {
        fake::reset();
        EXPECT_TRUE(platform::macos::postEventsWith(state, {&c.event, 1}, kSystem)) << c.what;
        Calls expected = c.calls;
        expected.push_back("CGEventPost(0, event 1)");
        EXPECT_EQ(fake::quartzCalls(), expected) << c.what;
    }
}

TEST_F(MacosBackend, EventsGoToTheSystemOrToOneProcess) {
    const struct {
        const char* what;
        Target target;
        std::string post;
    } cases[] = {
        {"the system", kSystem, "CGEventPost(0, event 1)"},
        {"a process", Target{812}, "CGEventPostToPid(812, event 1)"},
        {"process 0 is a process", Target{0}, "CGEventPostToPid(0, event 1)"},
    };
    const InputEvent move{.type = EventType::mouseMoved, .at = {1, 2}};
    BackendState state;
    makeSource(state);
    for (const auto& c : cases) {
        fake::reset();
        EXPECT_TRUE(platform::macos::postEventsWith(state, {&move, 1}, c.target)) << c.what;
        ASSERT_EQ(fake::quartzCalls().size(), 2u) << c.what;
        EXPECT_EQ(fake::quartzCalls().back(), c.post) << c.what;
    }
}

TEST_F(MacosBackend, SeriesIsMadeWholeBeforeItsFirstEventIsPosted) {
    const InputEvent series[] = {
        {.type = EventType::keyDown, .text = units(u"x")},
        {.type = EventType::keyUp, .text = units(u"x")},
        {.type = EventType::mouseMoved, .at = {3, 4}},
    };
    BackendState state;
    makeSource(state);
    EXPECT_TRUE(platform::macos::postEventsWith(state, series, Target{42}));
    const Calls expected = {
        "CGEventCreateKeyboardEvent(source, 0, down) -> event 1",
        "CGEventKeyboardSetUnicodeString(event 1, 1, 0078)",
        "CGEventCreateKeyboardEvent(source, 0, up) -> event 2",
        "CGEventKeyboardSetUnicodeString(event 2, 1, 0078)",
        "CGEventCreateMouseEvent(source, 5, (3, 4), 0) -> event 3",
        "CGEventPostToPid(42, event 1)",
        "CGEventPostToPid(42, event 2)",
        "CGEventPostToPid(42, event 3)",
    };
    EXPECT_EQ(fake::quartzCalls(), expected);
}

// When one event of a series cannot be made, none is posted, and those made
// are released (the fixture checks the balance).
TEST_F(MacosBackend, SeriesWithAnEventThatCannotBeMadeIsNotPosted) {
    const InputEvent series[] = {
        {.type = EventType::leftMouseDown, .at = {1, 1}, .clickState = 2},
        {.type = EventType::scrollWheel, .at = {2, 2}, .wheel = 5},
        {.type = EventType::keyDown, .key = Key::home, .modifiers = platform::kControl},
    };
    const Calls made = {
        "CGEventCreateMouseEvent(source, 1, (1, 1), 0) -> event 1",
        "CGEventSetIntegerValueField(event 1, 1, 2)",
        "CGEventCreateScrollWheelEvent2(source, 0, 1, 5, 0, 0) -> event 2",
        "CGEventSetLocation(event 2, (2, 2))",
        "CGEventCreateKeyboardEvent(source, 115, down) -> event 3",
        "CGEventSetFlags(event 3, 0x40000)",
    };
    const struct {
        const char* what;
        int failing;
        Calls calls;
    } cases[] = {
        {"the first", 1, {"CGEventCreateMouseEvent(source, 1, (1, 1), 0) -> null"}},
        {"the second", 2,
         {made[0], made[1], "CGEventCreateScrollWheelEvent2(source, 0, 1, 5, 0, 0) -> null"}},
        {"the last", 3,
         {made[0], made[1], made[2], made[3],
          "CGEventCreateKeyboardEvent(source, 115, down) -> null"}},
    };
    BackendState state;
    makeSource(state);
    for (const auto& c : cases) {
        fake::reset();
        const int64_t live = fake::liveObjects();
        fake::failEventCreation(c.failing);
        EXPECT_FALSE(platform::macos::postEventsWith(state, series, kSystem)) << c.what;
        EXPECT_EQ(fake::quartzCalls(), c.calls) << c.what;
        EXPECT_EQ(fake::liveObjects(), live) << c.what;
    }
}

// Made with the first event, and then never again, even when the window
// server refused it: events are then made without a source.
TEST_F(MacosBackend, EventSourceIsMadeWithTheFirstEventAndOnlyOnce) {
    const InputEvent key{.type = EventType::keyDown, .key = Key::end};
    const struct {
        const char* what;
        bool refused;
        std::string made;  // what CGEventSourceCreate answers
        std::string used;  // what the events are made with
    } cases[] = {
        {"a source", false, "source", "source"},
        {"a source refused", true, "null", "no source"},
    };
    for (const auto& c : cases) {
        fake::reset();
        if (c.refused) fake::refuseEventSource();
        BackendState state;
        EXPECT_TRUE(platform::macos::postEventsWith(state, {}, kSystem)) << c.what;
        EXPECT_TRUE(fake::quartzCalls().empty()) << c.what;

        EXPECT_TRUE(platform::macos::postEventsWith(state, {&key, 1}, kSystem)) << c.what;
        EXPECT_TRUE(platform::macos::postEventsWith(state, {&key, 1}, kSystem)) << c.what;
        const Calls expected = {
            "CGEventSourceCreate(1) -> " + c.made,
            "CGEventCreateKeyboardEvent(" + c.used + ", 119, down) -> event 1",
            "CGEventPost(0, event 1)",
            "CGEventCreateKeyboardEvent(" + c.used + ", 119, down) -> event 2",
            "CGEventPost(0, event 2)",
        };
        EXPECT_EQ(fake::quartzCalls(), expected) << c.what;
        const std::vector<CGEventSourceRef> sources(2, state.eventSource.get());
        EXPECT_EQ(fake::eventSources(), sources) << c.what;
    }
}

// The seam posts with the process's one source (made in the fixture).
TEST_F(MacosBackend, SeamPostsWithTheProcessSource) {
    const InputEvent move{.type = EventType::mouseMoved, .at = {1, 2}};
    EXPECT_TRUE(platform::postEvents({&move, 1}, Target{7}));
    const Calls expected = {
        "CGEventCreateMouseEvent(source, 5, (1, 2), 0) -> event 1",
        "CGEventPostToPid(7, event 1)",
    };
    EXPECT_EQ(fake::quartzCalls(), expected);
    const std::vector<CGEventSourceRef> sources = {
        platform::macos::backendState().eventSource.get()};
    EXPECT_EQ(fake::eventSources(), sources);
}

TEST_F(MacosBackend, PointerPositionComesFromAnEventWithoutSource) {
    fake::setPointer(CGPoint{300, 200.5});
    const std::optional<platform::Point> at = platform::pointerPosition();
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 300);
    EXPECT_EQ(at->y, 200.5);
    const Calls expected = {"CGEventCreate(no source) -> event 1", "CGEventGetLocation(event 1)"};
    EXPECT_EQ(fake::quartzCalls(), expected);

    fake::reset();
    fake::setPointer(std::nullopt);
    EXPECT_FALSE(platform::pointerPosition());
    EXPECT_EQ(fake::quartzCalls(), Calls{"CGEventCreate(no source) -> null"});
}

}  // namespace
}  // namespace drovane
