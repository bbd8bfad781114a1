#include "platform/sim/sim.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/owned.h"
#include "platform/platform.h"

namespace drovane {
namespace {

namespace p = platform;
using p::Kind;
using p::Owned;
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
    "not a window",
    {"kCGWindowNumber": 8, "kCGWindowName": "plain"}
  ]
})";

class Sim : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(sim::load(kScene, &why)) << why;
        balance_ = sim::liveReferences();
        badReleases_ = sim::badReleases();
    }
    void TearDown() override {
        EXPECT_EQ(sim::liveReferences(), balance_);
        EXPECT_EQ(sim::badReleases(), badReleases_);
    }
    // One attribute of one element, as the core reads it.
    static p::Read read(p::Ref element, std::string_view name) {
        p::Read out;
        p::readBatch({&element, 1}, {&name, 1}, {&out, 1});
        return out;
    }
    // The element that the hit-test of pid 812 finds at a point.
    static Owned hit(float x, float y) {
        Owned app(p::axApplication(812));
        Owned found;
        p::axElementAtPosition(app.get(), x, y, found.out());
        return found;
    }

    int64_t balance_ = 0;
    int64_t badReleases_ = 0;
};

TEST_F(Sim, TypedValuesReadWithTheirKinds) {
    Owned window = hit(200, 200);
    ASSERT_TRUE(window);
    p::Point point;
    p::Size size;
    Owned position(read(window.get(), "AXPosition").value);
    EXPECT_EQ(p::kindOf(position.get()), Kind::boxedPoint);
    EXPECT_TRUE(p::boxedPointOf(position.get(), &point));
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    EXPECT_FALSE(p::boxedSizeOf(position.get(), &size));  // wrong shape: untouched
    EXPECT_EQ(size.width, 0);
    Owned sizeValue(read(window.get(), "AXSize").value);
    EXPECT_TRUE(p::boxedSizeOf(sizeValue.get(), &size));
    EXPECT_EQ(size.height, 300);

    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {{"AXRole", Kind::string},      {"AXFocused", Kind::boolean},
                 {"AXCount", Kind::number},     {"AXRange", Kind::boxedOther},
                 {"AXThing", Kind::other},      {"AXParent", Kind::element},
                 {"AXEmpty", Kind::none}};
    for (const Case& c : cases) {
        p::Read r = read(window.get(), c.name);
        Owned value(r.value);
        EXPECT_EQ(r.error, 0) << c.name;
        EXPECT_EQ(p::kindOf(value.get()), c.kind) << c.name;
        EXPECT_EQ(p::isBoxed(c.kind), c.kind == Kind::boxedOther) << c.name;
    }
    Owned role(read(window.get(), "AXRole").value);
    EXPECT_EQ(p::stringOf(role.get()), "AXWindow");
    Owned count(read(window.get(), "AXCount").value);
    EXPECT_EQ(p::numberOf(count.get()), 3);
    EXPECT_TRUE(std::isnan(p::numberOf(role.get())));
}

TEST_F(Sim, ErrorsOfReads) {
    Owned button = hit(5, 5);
    Owned unknownApp(p::axApplication(4242));
    Owned appWithoutElement(p::axApplication(900));
    {
        Owned app(p::axApplication(812));
        Owned children(read(app.get(), "AXChildren").value);
        ASSERT_EQ(p::listCount(children.get()), 1u);
    }
    struct Case {
        p::Ref element;
        const char* name;
        p::Error error;
    } cases[] = {
        {button.get(), "AXDescription", -25212},  // injected in the scene
        {button.get(), "AXNothing", -25205},      // not an attribute of it
        {unknownApp.get(), "AXRole", -25204},
        {appWithoutElement.get(), "AXRole", -25204},
        {nullptr, "AXRole", -25201},
    };
    for (const Case& c : cases) {
        p::Read r = read(c.element, c.name);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.value, nullptr);
    }
}

TEST_F(Sim, ActionNamesThroughTheBatch) {
    Owned button = hit(5, 5);
    Owned names(read(button.get(), p::kActionNames).value);
    ASSERT_EQ(p::listCount(names.get()), 3u);
    EXPECT_EQ(p::stringOf(p::listItem(names.get(), 0)), "AXShowMenu");
    EXPECT_EQ(p::stringOf(p::listItem(names.get(), 2)), "AXPick");
    EXPECT_EQ(p::listItem(names.get(), 3), nullptr);
}

TEST(SimScene, ActionNameOverridesAndErrors) {
    ASSERT_TRUE(sim::load(R"({"apps": [{"pid": 1, "element": "a", "hitTest": [
        {"rect": [0, 0, 1, 1], "element": "odd"}, {"rect": [1, 0, 1, 1], "element": "mute"},
        {"rect": [2, 0, 1, 1], "element": "gone"}]}],
      "elements": {"a": {}, "odd": {"actionNames": ["AXPress", 7]},
                   "mute": {"actionNamesError": -25204}, "gone": {"error": -25202}}})"));
    Owned app(p::axApplication(1));
    std::vector<Owned> elements;
    for (float x : {0.5f, 1.5f, 2.5f}) {
        Owned found;
        ASSERT_EQ(p::axElementAtPosition(app.get(), x, 0.5f, found.out()), 0);
        elements.push_back(std::move(found));
    }
    p::Ref refs[] = {elements[0].get(), elements[1].get(), elements[2].get()};
    std::string_view names[] = {p::kActionNames, "AXRole"};
    p::Read out[6];
    p::readBatch(refs, names, out);
    EXPECT_EQ(sim::queries(), 4);  // three hit-tests and one batch
    EXPECT_EQ(sim::reads(), 6);
    EXPECT_EQ(out[0].error, 0);
    ASSERT_EQ(p::listCount(out[0].value), 2u);
    EXPECT_EQ(p::kindOf(p::listItem(out[0].value, 1)), Kind::number);
    EXPECT_EQ(out[1].error, -25205);
    EXPECT_EQ(out[2].error, -25204);
    EXPECT_EQ(out[4].error, -25202);
    EXPECT_EQ(out[5].error, -25202);
    for (p::Read& r : out) p::release(r.value);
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
    EXPECT_EQ(p::windowList(17, 0), nullptr);
    EXPECT_EQ(p::eventCreate(), nullptr);
}

TEST(SimScene, EmptyDesktop) {
    sim::reset();
    EXPECT_FALSE(p::axIsProcessTrusted());
    Owned windows(p::windowList(17, 0));
    EXPECT_EQ(p::kindOf(windows.get()), Kind::list);
    EXPECT_EQ(p::listCount(windows.get()), 0u);
    Owned event(p::eventCreate());
    ASSERT_TRUE(event);
    EXPECT_EQ(p::eventLocation(event.get()).x, 0);
    Owned app(p::axApplication(1));
    Owned found;
    EXPECT_EQ(p::axElementAtPosition(app.get(), 0, 0, found.out()), -25211);
    EXPECT_FALSE(p::activateApplication(1));
}

TEST_F(Sim, UntrustedFailsEveryAccessibilityCall) {
    ASSERT_TRUE(sim::load(std::string(kScene).replace(1, 0, R"("trusted": false,)")));
    Owned app(p::axApplication(812));
    EXPECT_EQ(read(app.get(), "AXRole").error, -25211);
    EXPECT_EQ(p::axPerformAction(app.get(), "AXRaise"), -25211);
    EXPECT_EQ(p::axSetAttribute(app.get(), "AXFrontmost", {}), -25211);
    Owned found;
    EXPECT_EQ(p::axElementAtPosition(app.get(), 5, 5, found.out()), -25211);
    EXPECT_FALSE(found);
}

TEST_F(Sim, HitTestTakesTheFirstHalfOpenRectangle) {
    struct Case {
        int32_t pid;
        float x, y;
        p::Error error;
        const char* role;
    } cases[] = {
        {812, 0, 0, 0, "AXButton"},      {812, 99.5f, 49.5f, 0, "AXButton"},
        {812, 100, 10, 0, "AXWindow"},   {812, 10, 50, 0, "AXWindow"},
        {812, 400, 10, -25200, nullptr}, {812, -1, 10, -25200, nullptr},
        {900, 5, 5, -25204, nullptr},    {4242, 5, 5, -25204, nullptr},
    };
    for (const Case& c : cases) {
        Owned app(p::axApplication(c.pid));
        Owned found;
        EXPECT_EQ(p::axElementAtPosition(app.get(), c.x, c.y, found.out()), c.error)
            << c.pid << " " << c.x << "," << c.y;
        if (!c.role) {
            EXPECT_FALSE(found);
            continue;
        }
        Owned role(read(found.get(), "AXRole").value);
        EXPECT_EQ(p::stringOf(role.get()), c.role);
    }
}

TEST_F(Sim, ReferenceAccounting) {
    Owned app(p::axApplication(812));
    EXPECT_EQ(sim::liveReferences(), balance_ + 1);
    Owned children(read(app.get(), "AXChildren").value);
    EXPECT_EQ(sim::liveReferences(), balance_ + 2);
    p::Ref borrowed = p::listItem(children.get(), 0);  // not counted
    EXPECT_EQ(sim::liveReferences(), balance_ + 2);
    {
        Owned kept = p::retained(borrowed);
        EXPECT_EQ(sim::liveReferences(), balance_ + 3);
    }
    // The item stays usable as long as a retain of it lives, even past its list.
    Owned window = p::retained(borrowed);
    children.reset();
    Owned role(read(window.get(), "AXRole").value);
    EXPECT_EQ(p::stringOf(role.get()), "AXWindow");
    EXPECT_EQ(sim::liveReferences(), balance_ + 3);
}

TEST_F(Sim, BadReleasesAreCounted) {
    Owned app(p::axApplication(812));
    Owned children(read(app.get(), "AXChildren").value);
    p::release(p::listItem(children.get(), 0));  // borrowed, never obtained
    EXPECT_EQ(sim::badReleases(), badReleases_ + 1);
    p::Ref event = p::eventCreate();
    p::release(event);
    p::release(event);  // already gone
    EXPECT_EQ(sim::badReleases(), badReleases_ + 2);
    badReleases_ = sim::badReleases();
}

TEST_F(Sim, WritesAreStoredOrRefused) {
    Owned button = hit(5, 5);
    p::WriteValue text{p::WriteValue::Type::string, 0, "new"};
    EXPECT_EQ(p::axSetAttribute(button.get(), "AXSelected", {}), 0);
    EXPECT_EQ(p::axSetAttribute(button.get(), "AXValue", text), -25200);
    EXPECT_EQ(p::axSetAttribute(button.get(), "AXTitle", text), -25200);
    Owned selected(read(button.get(), "AXSelected").value);
    EXPECT_TRUE(p::booleanOf(selected.get()));
    Owned title(read(button.get(), "AXTitle").value);
    EXPECT_EQ(p::stringOf(title.get()), "OK");
    EXPECT_EQ(p::axSetAttribute(button.get(), "AXSelected",
                                {p::WriteValue::Type::number, 2.5, {}}),
              0);
    Owned number(read(button.get(), "AXSelected").value);
    EXPECT_EQ(p::numberOf(number.get()), 2.5);
}

TEST_F(Sim, InjectedFailuresAreNumberedInCallOrder) {
    Owned button = hit(5, 5);
    std::string_view names[] = {"AXRole", "AXTitle"};
    p::Ref element = button.get();
    for (int64_t n = 0; n < 5; ++n) {
        sim::failCall(n);
        p::Read out[2];
        p::readBatch({&element, 1}, names, out);                            // calls 0, 1
        p::Error action = p::axPerformAction(element, "AXPress");           // call 2
        p::Error write = p::axSetAttribute(element, "AXSelected", {});      // call 3
        Owned windows(p::windowList(17, 0));                                // call 4
        EXPECT_EQ(sim::fallibleCalls(), 5);
        EXPECT_EQ(out[0].error, n == 0 ? -25204 : 0);
        EXPECT_EQ(out[1].error, n == 1 ? -25204 : 0);
        EXPECT_EQ(action, n == 2 ? -25204 : 0);
        EXPECT_EQ(write, n == 3 ? -25204 : 0);
        EXPECT_EQ(windows.get() == nullptr, n == 4);
        for (p::Read& r : out) p::release(r.value);
    }
    sim::failCall(-1);
    EXPECT_EQ(p::axPerformAction(element, "AXPress"), 0);

    sim::failEventCreation(1);
    Owned first(p::mouseEventCreate(nullptr, 1, {1, 2}, 0));
    Owned second(p::keyboardEventCreate(nullptr, 0, true));
    Owned third(p::scrollEventCreate(nullptr, 0, 1, 1, 0, 0));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(sim::eventCreations(), 3);
}

TEST_F(Sim, RecordEntries) {
    Owned button = hit(5, 5);
    sim::clearRecord();
    Owned down(p::mouseEventCreate(nullptr, 1, {300, 200.5}, 0));
    p::eventSetIntegerField(down.get(), 1, 2);
    p::eventPost(0, down.get());
    Owned scroll(p::scrollEventCreate(nullptr, 0, 1, -3, 0, 0));
    p::eventPostToPid(812, scroll.get());
    Owned key(p::keyboardEventCreate(nullptr, 0, true));
    p::eventSetFlags(key.get(), 0x120000);
    const char16_t units[] = {0x00E9, 0xD83D, 0xDE00, 0xD800};
    p::eventSetUnicodeString(key.get(), units);
    p::eventPostToPid(812, key.get());
    Owned up(p::keyboardEventCreate(nullptr, 36, false));
    p::eventPost(0, up.get());
    p::pause(40000);
    p::axSetAttribute(button.get(), "AXSelected", {});
    p::axSetAttribute(button.get(), "AXValue", {p::WriteValue::Type::string, 0, "a\"b"});
    p::axSetAttribute(button.get(), "AXValue", {p::WriteValue::Type::number, 3, {}});
    p::axPerformAction(button.get(), "AXPress");
    p::axPerformAction(button.get(), "AXPick");
    p::axPerformAction(button.get(), "AXOpen");
    p::activateApplication(812);
    p::activateApplication(900);
    EXPECT_THAT(
        sim::record(),
        ElementsAre(
            R"({"op":"post","to":"system","type":1,"event":"leftMouseDown","x":300,"y":200.5,"button":0,"clickState":2})",
            R"({"op":"post","to":812,"type":22,"event":"scrollWheel","x":512.7,"y":384.2,"unit":0,"wheels":1,"delta":[-3,0,0]})",
            R"({"op":"post","to":812,"type":10,"event":"keyDown","keyCode":0,"flags":1179648,"mods":["cmd","shift"],"text":"é😀�","units":4})",
            R"({"op":"post","to":"system","type":11,"event":"keyUp","keyCode":36,"key":"return"})",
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

TEST_F(Sim, WindowListEntriesAndRectangles) {
    Owned windows(p::windowList(17, 0));
    ASSERT_EQ(p::listCount(windows.get()), 3u);
    p::Ref first = p::listItem(windows.get(), 0);
    int64_t number = 0;
    EXPECT_TRUE(p::integerOf(p::dictionaryItem(first, p::kWindowNumber), &number));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(p::dictionaryItem(first, p::kWindowName), nullptr);
    p::Rect rect;
    EXPECT_TRUE(p::rectFromDictionary(p::dictionaryItem(first, p::kWindowBounds), &rect));
    EXPECT_EQ(rect.y, 25);
    EXPECT_EQ(rect.width, 1512);
    EXPECT_EQ(p::kindOf(p::listItem(windows.get(), 1)), Kind::string);
    p::Ref plain = p::listItem(windows.get(), 2);
    EXPECT_EQ(p::kindOf(plain), Kind::dictionary);
    EXPECT_EQ(p::stringOf(p::dictionaryItem(plain, p::kWindowName)), "plain");
}

TEST(SimValues, RectFromDictionary) {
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
        ASSERT_TRUE(sim::load(std::string(R"({"windows": [)") + c.value + "]}")) << c.value;
        Owned windows(p::windowList(17, 0));
        p::Rect rect{-1, -1, -1, -1};
        EXPECT_EQ(p::rectFromDictionary(p::listItem(windows.get(), 0), &rect), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(rect.x, 1);
            EXPECT_EQ(rect.y, 2.5);
            EXPECT_EQ(rect.width, 3);
            EXPECT_EQ(rect.height, 4);
        }
    }
    p::Rect rect;
    EXPECT_FALSE(p::rectFromDictionary(nullptr, &rect));
}

TEST(SimValues, IntegerOf) {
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
        ASSERT_TRUE(sim::load(std::string(R"({"windows": [)") + c.value + "]}")) << c.value;
        Owned windows(p::windowList(17, 0));
        int64_t out = 42;
        EXPECT_EQ(p::integerOf(p::listItem(windows.get(), 0), &out), c.ok) << c.value;
        EXPECT_EQ(out, c.ok ? c.expected : 42) << c.value;
    }
}

TEST(SimEvents, DefaultLocations) {
    ASSERT_TRUE(sim::load(R"({"pointer": {"x": -3.5, "y": 8}})"));
    Owned mouse(p::mouseEventCreate(nullptr, 5, {1, 2}, 0));
    Owned scroll(p::scrollEventCreate(nullptr, 0, 1, 0, 0, 0));
    Owned key(p::keyboardEventCreate(nullptr, 0, true));
    Owned plain(p::eventCreate());
    EXPECT_EQ(p::eventLocation(mouse.get()).x, 1);
    EXPECT_EQ(p::eventLocation(scroll.get()).x, -3.5);
    EXPECT_EQ(p::eventLocation(key.get()).y, 8);
    EXPECT_EQ(p::eventLocation(plain.get()).x, -3.5);
    p::eventSetLocation(scroll.get(), {9, 9});
    EXPECT_EQ(p::eventLocation(scroll.get()).y, 9);
    Owned source(p::eventSourceCreate(1));
    EXPECT_TRUE(source);
    ASSERT_TRUE(sim::load(R"({"eventSource": false})"));
    EXPECT_EQ(p::eventSourceCreate(1), nullptr);
}

}  // namespace
}  // namespace drovane
