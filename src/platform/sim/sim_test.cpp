// The simulated desktop through the seam: values, errors, hit-test, writes,
// failure injection, the record and the window list.
#include "platform/sim/sim.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sim/desktop.h"
#include "platform/window_entries.h"

namespace drovane {
namespace {

namespace p = platform;
using p::AxError;
using p::ElementRef;
using p::Value;
using ::testing::ElementsAre;

constexpr const char* kScene = R"({
  "pointer": {"x": 512.7, "y": 384.2},
  "apps": [
    {"pid": 812, "element": "app",
     "hitTest": [{"rect": [0, 0, 100, 50], "element": "button"},
                 {"rect": [0, 0, 400, 300], "element": "window"}]},
    {"pid": 900, "running": false, "hitTestError": -25204}
  ],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXChildren": [{"element": "window"}]}},
    "window": {"attributes": {"AXRole": "AXWindow", "AXPosition": {"point": [10, 20]},
                              "AXSize": {"size": [400, 300]}, "AXRange": {"boxed": "range"},
                              "AXFocused": false, "AXCount": 3, "AXEmpty": null,
                              "AXThing": {"other": 1},
                              "AXParent": {"element": "app"}},
               "actions": {"AXRaise": 0}},
    "button": {"attributes": {"AXRole": "AXButton", "AXTitle": "OK",
                              "AXParent": {"element": "window"}},
               "errors": {"AXDescription": -25212},
               "actions": {"AXShowMenu": 0, "AXPress": 0, "AXPick": -25206},
               "writable": {"AXSelected": 0, "AXValue": -25200}},
    "odd": {"actionNames": ["AXPress", 7], "error": 0},
    "mute": {"actionNamesError": -25204},
    "gone": {"error": -25202}
  },
  "windows": [
    {"dict": {"kCGWindowNumber": 7, "kCGWindowBounds": {"dict": {"X": 0, "Y": 25, "Width": 1512, "Height": 957}}}},
    {"kCGWindowNumber": 8, "kCGWindowName": "plain"}
  ]
})";

// A value in the scene's own notation, to compare what a read gave.
std::string typed(const p::Read& read) {
    if (read.error != AxError::success) return "error " + std::to_string(static_cast<int>(read.error));
    std::string out;
    sim::detail::appendTypedValue(out, read.value);
    return out;
}

class Sim : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(sim::load(kScene, &why)) << why;
        balance_ = sim::liveReferences();
    }
    void TearDown() override { EXPECT_EQ(sim::liveReferences(), balance_); }
    // One attribute of one element, as the core reads it.
    static p::Read read(const ElementRef& element, std::string_view name) {
        p::Read out;
        p::readBatch({&element, 1}, {&name, 1}, {&out, 1});
        return out;
    }
    // The element that the hit-test of pid 812 finds at a point.
    static ElementRef hit(float x, float y) {
        ElementRef found;
        p::axElementAtPosition(p::axApplication(812), x, y, &found);
        return found;
    }

    int64_t balance_ = 0;
};

TEST_F(Sim, TypedValuesReadAsTheSceneWritesThem) {
    const ElementRef window = hit(200, 200);
    ASSERT_TRUE(window);
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"AXRole", R"("AXWindow")"},        {"AXFocused", "false"},
        {"AXCount", "3"},                   {"AXRange", R"({"boxed":null})"},
        {"AXThing", R"({"other":null})"},   {"AXParent", R"({"element":"app"})"},
        {"AXEmpty", "null"},                {"AXPosition", R"({"point":[10,20]})"},
        {"AXSize", R"({"size":[400,300]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(typed(read(window, c.name)), c.typed) << c.name;
    const p::Read count = read(window, "AXCount");
    EXPECT_EQ(p::numberIn(count.value), 3);
    EXPECT_EQ(p::wholeNumberIn(count.value), 3);
    const p::Read position = read(window, "AXPosition");
    ASSERT_NE(p::boxedIn(position.value), nullptr);
    EXPECT_EQ(p::boxedIn(position.value)->shape, p::Boxed::Shape::point);
}

TEST_F(Sim, ErrorsOfReads) {
    const ElementRef button = hit(5, 5);
    const ElementRef unknownApp = p::axApplication(4242);
    const ElementRef appWithoutElement = p::axApplication(900);
    const ElementRef app = p::axApplication(812);
    EXPECT_EQ(typed(read(app, "AXChildren")), R"([{"element":"window"}])");
    struct Case {
        ElementRef element;
        const char* name;
        int error;
    } cases[] = {
        {button, "AXDescription", -25212},  // injected in the scene
        {button, "AXNothing", -25205},      // not an attribute of it
        {unknownApp, "AXRole", -25204},
        {appWithoutElement, "AXRole", -25204},
        {nullptr, "AXRole", -25201},
    };
    for (const Case& c : cases) {
        p::Read r = read(c.element, c.name);
        EXPECT_EQ(static_cast<int>(r.error), c.error) << c.name;
        EXPECT_TRUE(p::isNone(r.value));
    }
}

TEST_F(Sim, ActionNamesThroughTheBatch) {
    const ElementRef button = hit(5, 5);
    EXPECT_EQ(typed(read(button, p::kActionNames)), R"(["AXShowMenu","AXPress","AXPick"])");
}

TEST(SimScene, ActionNameOverridesAndErrors) {
    ASSERT_TRUE(sim::load(R"({"apps": [{"pid": 1, "element": "a", "hitTest": [
        {"rect": [0, 0, 1, 1], "element": "odd"}, {"rect": [1, 0, 1, 1], "element": "mute"},
        {"rect": [2, 0, 1, 1], "element": "gone"}]}],
      "elements": {"a": {}, "odd": {"actionNames": ["AXPress", 7]},
                   "mute": {"actionNamesError": -25204}, "gone": {"error": -25202}}})"));
    const ElementRef app = p::axApplication(1);
    std::vector<ElementRef> elements;
    for (float x : {0.5f, 1.5f, 2.5f}) {
        ElementRef found;
        ASSERT_EQ(p::axElementAtPosition(app, x, 0.5f, &found), AxError::success);
        elements.push_back(std::move(found));
    }
    std::string_view names[] = {p::kActionNames, "AXRole"};
    p::Read out[6];
    p::readBatch(elements, names, out);
    EXPECT_EQ(sim::queries(), 4);  // three hit-tests and one batch
    EXPECT_EQ(sim::reads(), 6);
    EXPECT_EQ(typed(out[0]), R"(["AXPress",7])");
    EXPECT_EQ(typed(out[1]), "error -25205");
    EXPECT_EQ(typed(out[2]), "error -25204");
    EXPECT_EQ(typed(out[4]), "error -25202");
    EXPECT_EQ(typed(out[5]), "error -25202");
}

TEST(SimScene, MalformedScenesAreRefused) {
    const char* scenes[] = {
        "{",
        "[]",
        R"({"trusted": 1})",
        R"({"colour": "red"})",
        R"({"apps": [{"element": "a"}]})",
        R"({"apps": [{"pid": 1.5}]})",
        R"({"apps": [{"pid": 1}, {"pid": 1}]})",
        R"({"apps": [{"pid": 1, "element": "nowhere"}]})",
        R"({"elements": {"a": {"attributes": {"AXParent": {"element": "b"}}}}})",
        R"({"elements": {"a": {"attributes": {"AXPosition": {"point": [1]}}}}})",
        R"({"elements": {"a": {"attributes": {"AXValue": {"kind": 1}}}}})",
        R"({"elements": {"a": {"errors": {"AXRole": "bad"}}}})",
        R"({"elements": {"a": {"actions": []}}})",
        R"({"windows": {}})",
        R"({"pointer": {"x": 1}})",
        R"({"apps": [{"pid": 1, "hitTest": [{"rect": [0, 0, 1], "element": "a"}]}]})",
    };
    for (const char* scene : scenes) {
        std::string why;
        EXPECT_FALSE(sim::load(scene, &why)) << scene;
        EXPECT_FALSE(why.empty()) << scene;
        EXPECT_FALSE(p::axIsProcessTrusted()) << "a refused scene leaves the empty desktop";
    }
    EXPECT_TRUE(sim::load(R"({"windows": null, "pointer": null})"));
    EXPECT_EQ(p::windowList(), std::nullopt);
    EXPECT_EQ(p::pointerPosition(), std::nullopt);
}

TEST(SimScene, EmptyDesktop) {
    sim::reset();
    EXPECT_FALSE(p::axIsProcessTrusted());
    const std::optional<std::vector<p::WindowInfo>> windows = p::windowList();
    ASSERT_TRUE(windows);
    EXPECT_TRUE(windows->empty());
    ASSERT_TRUE(p::pointerPosition());
    EXPECT_EQ(p::pointerPosition()->x, 0);
    ElementRef found;
    EXPECT_EQ(p::axElementAtPosition(p::axApplication(1), 0, 0, &found), AxError::apiDisabled);
    EXPECT_FALSE(p::activateApplication(1));
}

TEST_F(Sim, UntrustedFailsEveryAccessibilityCall) {
    ASSERT_TRUE(sim::load(std::string(kScene).replace(1, 0, R"("trusted": false,)")));
    const ElementRef app = p::axApplication(812);
    EXPECT_EQ(read(app, "AXRole").error, AxError::apiDisabled);
    EXPECT_EQ(p::axPerformAction(app, "AXRaise"), AxError::apiDisabled);
    EXPECT_EQ(p::axSetAttribute(app, "AXFrontmost", Value(true)), AxError::apiDisabled);
    ElementRef found;
    EXPECT_EQ(p::axElementAtPosition(app, 5, 5, &found), AxError::apiDisabled);
    EXPECT_FALSE(found);
}

TEST_F(Sim, HitTestTakesTheFirstHalfOpenRectangle) {
    struct Case {
        int32_t pid;
        float x, y;
        int error;
        const char* role;
    } cases[] = {
        {812, 0, 0, 0, "AXButton"},      {812, 99.5f, 49.5f, 0, "AXButton"},
        {812, 100, 10, 0, "AXWindow"},   {812, 10, 50, 0, "AXWindow"},
        {812, 400, 10, -25200, nullptr}, {812, -1, 10, -25200, nullptr},
        {900, 5, 5, -25204, nullptr},    {4242, 5, 5, -25204, nullptr},
    };
    for (const Case& c : cases) {
        ElementRef found;
        EXPECT_EQ(static_cast<int>(p::axElementAtPosition(p::axApplication(c.pid), c.x, c.y, &found)),
                  c.error)
            << c.pid << " " << c.x << "," << c.y;
        if (!c.role) {
            EXPECT_FALSE(found);
            continue;
        }
        EXPECT_EQ(typed(read(found, "AXRole")), '"' + std::string(c.role) + '"');
    }
}

// Handles made for the tool count while they live; those in the scene's
// lists are the scene's own.
TEST_F(Sim, ReferenceAccounting) {
    const ElementRef app = p::axApplication(812);
    EXPECT_EQ(sim::liveReferences(), balance_ + 1);
    {
        const p::Read parent = read(hit(200, 200), "AXParent");
        EXPECT_EQ(sim::liveReferences(), balance_ + 2);
        const ElementRef kept = *p::elementIn(parent.value);
        EXPECT_EQ(sim::liveReferences(), balance_ + 2);
    }
    EXPECT_EQ(sim::liveReferences(), balance_ + 1);
    const p::Read children = read(app, "AXChildren");
    EXPECT_EQ(sim::liveReferences(), balance_ + 1);
    // A handle stays usable past its list, and past a new scene it fails.
    const ElementRef window = *p::elementIn(p::listIn(children.value)->front());
    EXPECT_EQ(typed(read(window, "AXRole")), R"("AXWindow")");
    ASSERT_TRUE(sim::load(kScene));
    EXPECT_EQ(typed(read(window, "AXRole")), "error -25202");
}

TEST_F(Sim, WritesAreStoredOrRefused) {
    const ElementRef button = hit(5, 5);
    EXPECT_EQ(p::axSetAttribute(button, "AXSelected", Value(true)), AxError::success);
    EXPECT_EQ(p::axSetAttribute(button, "AXValue", Value("new")), AxError::failure);
    EXPECT_EQ(p::axSetAttribute(button, "AXTitle", Value("new")), AxError::failure);
    EXPECT_EQ(typed(read(button, "AXSelected")), "true");
    EXPECT_EQ(typed(read(button, "AXTitle")), R"("OK")");
    EXPECT_EQ(p::axSetAttribute(button, "AXSelected", Value(2.5)), AxError::success);
    EXPECT_EQ(typed(read(button, "AXSelected")), "2.5");
    // Only what the tool writes: a boolean, a number or a string.
    EXPECT_EQ(p::axSetAttribute(button, "AXSelected", Value(p::List{})), AxError::illegalArgument);
    EXPECT_EQ(p::axSetAttribute(button, "AXSelected", Value()), AxError::illegalArgument);
    EXPECT_EQ(typed(read(button, "AXSelected")), "2.5");
}

TEST_F(Sim, InjectedFailuresAreNumberedInCallOrder) {
    const ElementRef button = hit(5, 5);
    std::string_view names[] = {"AXRole", "AXTitle"};
    const AxError failed = AxError::cannotComplete;
    const AxError ok = AxError::success;
    for (int64_t n = 0; n < 5; ++n) {
        sim::failCall(n);
        p::Read out[2];
        p::readBatch({&button, 1}, names, out);                                 // calls 0, 1
        const AxError action = p::axPerformAction(button, "AXPress");           // call 2
        const AxError write = p::axSetAttribute(button, "AXSelected", Value(true));  // call 3
        const auto windows = p::windowList();                                   // call 4
        EXPECT_EQ(sim::fallibleCalls(), 5);
        EXPECT_EQ(out[0].error, n == 0 ? failed : ok);
        EXPECT_EQ(out[1].error, n == 1 ? failed : ok);
        EXPECT_EQ(action, n == 2 ? failed : ok);
        EXPECT_EQ(write, n == 3 ? failed : ok);
        EXPECT_EQ(!windows, n == 4);
    }
    sim::failCall(-1);
    EXPECT_EQ(p::axPerformAction(button, "AXPress"), ok);

    // Events are numbered one by one; a series with one that cannot be made
    // is not posted at all.
    sim::clearRecord();
    sim::failEventCreation(1);
    p::InputEvent events[3];
    EXPECT_TRUE(p::postEvents({events, 1}, {}));   // creation 0
    EXPECT_FALSE(p::postEvents({events, 2}, {}));  // 1 fails, 2 is not made
    EXPECT_TRUE(p::postEvents({events, 3}, {}));   // 2, 3, 4
    EXPECT_EQ(sim::eventCreations(), 5);
    EXPECT_EQ(sim::record().size(), 4u);
}

TEST_F(Sim, RecordEntries) {
    const ElementRef button = hit(5, 5);
    sim::clearRecord();
    using p::EventType;
    p::InputEvent down{.type = EventType::leftMouseDown, .at = {300, 200.5}, .clickState = 2};
    p::postEvents({&down, 1}, {});
    const p::InputEvent scroll{.type = EventType::scrollWheel, .at = {512.7, 384.2}, .wheel = -3};
    p::postEvents({&scroll, 1}, {.process = 812});
    const char16_t units[] = {0x00E9, 0xD83D, 0xDE00, 0xD800};
    p::InputEvent key{.type = EventType::keyDown, .text = units};
    key.modifiers = p::kCommand | p::kShift;
    p::postEvents({&key, 1}, {.process = 812});
    p::InputEvent up{.type = EventType::keyUp, .key = p::Key::returnKey};
    p::postEvents({&up, 1}, {});
    p::InputEvent right{.type = EventType::rightMouseUp, .at = {1, 2}};
    right.button = p::MouseButton::right;
    p::postEvents({&right, 1}, {});
    p::pause(40000);
    p::axSetAttribute(button, "AXSelected", Value(true));
    p::axSetAttribute(button, "AXValue", Value("a\"b"));
    p::axSetAttribute(button, "AXValue", Value(3.0));
    p::axPerformAction(button, "AXPress");
    p::axPerformAction(button, "AXPick");
    p::axPerformAction(button, "AXOpen");
    p::activateApplication(812);
    p::activateApplication(900);
    EXPECT_THAT(
        sim::record(),
        ElementsAre(
            R"({"op":"post","to":"system","type":1,"event":"leftMouseDown","x":300,"y":200.5,"button":0,"clickState":2})",
            R"({"op":"post","to":812,"type":22,"event":"scrollWheel","x":512.7,"y":384.2,"unit":0,"wheels":1,"delta":[-3,0,0]})",
            R"({"op":"post","to":812,"type":10,"event":"keyDown","keyCode":0,"flags":1179648,"mods":["cmd","shift"],"text":"é😀�","units":4})",
            R"({"op":"post","to":"system","type":11,"event":"keyUp","keyCode":36,"key":"return"})",
            R"({"op":"post","to":"system","type":4,"event":"rightMouseUp","x":1,"y":2,"button":1})",
            R"({"op":"pause","us":40000})",
            R"({"op":"write","element":"button","attribute":"AXSelected","value":true,"result":0})",
            R"({"op":"write","element":"button","attribute":"AXValue","value":"a\"b","result":-25200})",
            R"({"op":"write","element":"button","attribute":"AXValue","value":3,"result":-25200})",
            R"({"op":"action","element":"button","action":"AXPress","result":0})",
            R"({"op":"action","element":"button","action":"AXPick","result":-25206})",
            R"({"op":"action","element":"button","action":"AXOpen","result":-25206})",
            R"({"op":"activate","pid":812,"found":true})",
            R"({"op":"activate","pid":900,"found":false})"));
}

TEST_F(Sim, RecordFileGetsEveryEntryAsALine) {
    std::string path = ::testing::TempDir() + "sim_record_test.jsonl";
    std::remove(path.c_str());
    ASSERT_TRUE(sim::setRecordFile(path));
    p::pause(2000);
    sim::keepRecord(false);
    p::pause(6000);  // into the file only
    sim::setRecordFile("");
    p::pause(1);
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    EXPECT_THAT(lines, ElementsAre(R"({"op":"pause","us":2000})", R"({"op":"pause","us":6000})"));
    EXPECT_TRUE(sim::record().empty());
    std::remove(path.c_str());
}

// The scene's entries go through the window server's rules: the entry
// without bounds is left out, and an entry that is no dictionary at all
// spoils the list.
TEST_F(Sim, WindowListEntries) {
    const std::optional<std::vector<p::WindowInfo>> windows = p::windowList();
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 1u);
    EXPECT_EQ(windows->front().id, 7);
    EXPECT_EQ(windows->front().title, "");
    EXPECT_EQ(windows->front().bounds.y, 25);
    EXPECT_EQ(windows->front().bounds.width, 1512);
    ASSERT_TRUE(sim::load(R"({"windows": [{"kCGWindowNumber": 1}, "not a window"]})"));
    EXPECT_EQ(p::windowList(), std::nullopt);
}

// The windows listed from a scene whose only window entry is `entry`.
std::vector<p::WindowInfo> windowsOfEntry(const std::string& entry) {
    EXPECT_TRUE(sim::load(R"({"windows": [)" + entry + "]}")) << entry;
    return p::windowList().value_or(std::vector<p::WindowInfo>{});
}

TEST(SimValues, BoundsDictionary) {
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {
        {R"({"dict": {"X": 1, "Y": 2.5, "Width": 3, "Height": 4}})", true},
        {R"({"dict": {"Height": 4, "Width": 3, "Y": 2.5, "X": 1, "Z": 0}})", true},
        {R"({"dict": {"X": 1, "Y": 2.5, "Width": 3}})", false},
        {R"({"dict": {"X": "1", "Y": 2.5, "Width": 3, "Height": 4}})", false},
        {R"({"dict": {"X": true, "Y": 2.5, "Width": 3, "Height": 4}})", false},
        {R"({"dict": {"x": 1, "y": 2.5, "width": 3, "height": 4}})", false},
        {R"([1, 2.5, 3, 4])", false},
        {R"(null)", false},
    };
    for (const Case& c : cases) {
        const auto windows =
            windowsOfEntry(std::string(R"({"kCGWindowNumber": 1, "kCGWindowBounds": )") + c.value + "}");
        ASSERT_EQ(windows.size(), c.ok ? 1u : 0u) << c.value;
        if (c.ok) {
            const p::Rect& rect = windows.front().bounds;
            EXPECT_EQ(rect.x, 1);
            EXPECT_EQ(rect.y, 2.5);
            EXPECT_EQ(rect.width, 3);
            EXPECT_EQ(rect.height, 4);
        }
    }
}

TEST(SimValues, WholeNumbers) {
    struct Case {
        const char* value;
        bool ok;
        int64_t expected;
    } cases[] = {
        {"7", true, 7},
        {"-7", true, -7},
        {"7.0", true, 7},
        {"7.5", false, 0},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775807", false, 0},  // as a double this is 2^63: out of range
        {"1e300", false, 0},
        {R"("7")", false, 0},
        {"true", false, 0},
    };
    for (const Case& c : cases) {
        const auto windows = windowsOfEntry(
            R"({"kCGWindowBounds": {"dict": {"X": 0, "Y": 0, "Width": 1, "Height": 1}}, "kCGWindowNumber": )" +
            std::string(c.value) + "}");
        ASSERT_EQ(windows.size(), c.ok ? 1u : 0u) << c.value;
        if (c.ok) {
            EXPECT_EQ(windows.front().id, c.expected) << c.value;
        }
    }
}

TEST(SimEvents, PointerPositionAndItsFailures) {
    ASSERT_TRUE(sim::load(R"({"pointer": {"x": -3.5, "y": 8}, "eventSource": false})"));
    ASSERT_TRUE(p::pointerPosition());
    EXPECT_EQ(p::pointerPosition()->x, -3.5);
    EXPECT_EQ(p::pointerPosition()->y, 8);
    // Reading it takes an event, which may fail to be made.
    sim::failEventCreation(0);
    EXPECT_EQ(p::pointerPosition(), std::nullopt);
    EXPECT_TRUE(p::pointerPosition());
    // A desktop without an event source still posts.
    p::InputEvent move;
    EXPECT_TRUE(p::postEvents({&move, 1}, {}));
    EXPECT_EQ(sim::record().size(), 1u);
}

}  // namespace
}  // namespace drovane
