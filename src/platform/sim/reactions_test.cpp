// Reactions of the simulated desktop: each change as later reads see it, the
// conditions under which a reaction fires, and typed text reaching the
// focused field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/owned.h"
#include "platform/platform.h"
#include "platform/sim/record_lines.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

namespace p = platform;
using p::Owned;
using Lines = std::vector<std::string>;

// Every element sits in process 1's hit-test at x = 10 * its place, so a
// test can reach any of them; pressing "button" runs the reaction under test.
std::string sceneWith(const std::string& reactions) {
    return R"({
  "apps": [{"pid": 1, "element": "app",
            "hitTest": [{"rect": [0, 0, 10, 10], "element": "button"},
                        {"rect": [10, 0, 10, 10], "element": "row"},
                        {"rect": [20, 0, 10, 10], "element": "field"},
                        {"rect": [30, 0, 10, 10], "element": "window"},
                        {"rect": [40, 0, 10, 10], "element": "extra"}]},
           {"pid": 2, "element": "other", "hitTest": []}],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXWindows": [{"element": "window"}],
                           "AXFocusedUIElement": {"element": "field"}}},
    "other": {"attributes": {"AXRole": "AXApplication"}},
    "window": {"attributes": {"AXRole": "AXWindow", "AXTitle": "Main",
                              "AXChildren": [{"element": "field"}, {"element": "extra"}]}},
    "button": {"attributes": {"AXRole": "AXButton"}, "actions": {"AXPress": 0, "AXPick": -25206}},
    "row": {"attributes": {"AXRole": "AXRow"}, "writable": {"AXSelected": 0, "AXValue": 0}},
    "field": {"attributes": {"AXRole": "AXTextField", "AXValue": "ab"}, "editable": true},
    "extra": {"attributes": {"AXRole": "AXStaticText", "AXParent": {"element": "window"}}}
  },
  "windows": [{"kCGWindowNumber": 7}, {"kCGWindowNumber": 8}],
  "reactions": )" + reactions + "}";
}

class Reactions : public ::testing::Test {
protected:
    void TearDown() override {
        sim::traceReads(false);
        EXPECT_EQ(sim::badReleases(), 0);
    }
    void load(const std::string& reactions) {
        std::string why;
        std::vector<std::string> warnings;
        ASSERT_TRUE(sim::load(sceneWith(reactions), &why, &warnings)) << why;
        ASSERT_TRUE(warnings.empty());
    }
    // The element of process 1 at x, or none.
    static Owned at(float x, int32_t pid = 1) {
        Owned app(p::axApplication(pid));
        Owned found;
        p::axElementAtPosition(app.get(), x, 5, found.out());
        return found;
    }
    // How the traced record shows a read of the element at x.
    static std::string traced(p::Ref element, std::string_view name) {
        sim::clearRecord();
        sim::traceReads(true);
        p::Read out;
        p::readBatch({&element, 1}, {&name, 1}, {&out, 1});
        Owned value(out.value);
        sim::traceReads(false);
        return sim::record().empty() ? "" : sim::record().back();
    }
    static std::string tracedWindows() {
        sim::clearRecord();
        sim::traceReads(true);
        Owned list(p::windowList(0, 0));
        sim::traceReads(false);
        return sim::record().back();
    }
    static p::Error press(float x, std::string_view action = "AXPress") {
        Owned element = at(x);
        return p::axPerformAction(element.get(), action);
    }
};

TEST_F(Reactions, EachChangeAsLaterReadsSeeIt) {
    struct Case {
        std::string change;
        float x;  // the element read afterwards
        std::string attribute;
        std::string before;  // the traced line's end, from "result"
        std::string after;
    };
    const std::vector<Case> cases = {
        {R"({"set": {"element": "window", "attribute": "AXTitle", "value": "Saved"}})", 35,
         "AXTitle", R"("result":0,"value":"Main"})", R"("result":0,"value":"Saved"})"},
        {R"({"set": {"element": "window", "attribute": "AXSize", "value": {"size": [3, 4]}}})", 35,
         "AXSize", R"("result":-25205})", R"("result":0,"value":{"size":[3,4]}})"},
        {R"({"unset": {"element": "window", "attribute": "AXTitle"}})", 35, "AXTitle",
         R"("result":0,"value":"Main"})", R"("result":-25205})"},
        {R"({"append": {"element": "window", "attribute": "AXChildren", "value": {"element": "row"}}})",
         35, "AXChildren", R"("result":0,"value":[{"element":"field"},{"element":"extra"}]})",
         R"("result":0,"value":[{"element":"field"},{"element":"extra"},{"element":"row"}]})"},
        {R"({"removeFrom": {"element": "window", "attribute": "AXChildren", "value": {"element": "field"}}})",
         35, "AXChildren", R"("result":0,"value":[{"element":"field"},{"element":"extra"}]})",
         R"("result":0,"value":[{"element":"extra"}]})"},
        {R"({"addChild": {"parent": "window", "child": "row"}})", 15, "AXParent",
         R"("result":-25205})", R"("result":0,"value":{"element":"window"}})"},
        {R"({"addChild": {"parent": "window", "child": "row"}})", 35, "AXChildren",
         R"("result":0,"value":[{"element":"field"},{"element":"extra"}]})",
         R"("result":0,"value":[{"element":"field"},{"element":"extra"},{"element":"row"}]})"},
        {R"({"remove": "extra"})", 35, "AXChildren",
         R"("result":0,"value":[{"element":"field"},{"element":"extra"}]})",
         R"("result":0,"value":[{"element":"field"}]})"},
        {R"({"focus": {"pid": 1, "element": "row"}})", -1, "AXFocusedUIElement",
         R"("result":0,"value":{"element":"field"}})", R"("result":0,"value":{"element":"row"}})"},
    };
    for (const Case& c : cases) {
        load(R"([{"on": {"action": "AXPress", "element": "button"}, "do": [)" + c.change + "]}]");
        // x = -1 reads the application element.
        Owned element = c.x < 0 ? Owned(p::axApplication(1)) : at(c.x);
        ASSERT_TRUE(element) << c.change;
        std::string line = traced(element.get(), c.attribute);
        EXPECT_EQ(line.substr(line.find("\"result\"")), c.before) << c.change;
        EXPECT_EQ(press(5), p::kSuccess);
        line = traced(element.get(), c.attribute);
        EXPECT_EQ(line.substr(line.find("\"result\"")), c.after) << c.change;
    }
}

TEST_F(Reactions, HitTestAndWindowListChanges) {
    load(R"([{"on": {"action": "AXPress", "element": "button"},
              "do": [{"addHitTest": {"pid": 1, "rect": [30, 0, 10, 10], "element": "row"}},
                     {"removeHitTest": {"pid": 1, "element": "extra"}},
                     {"addWindow": {"kCGWindowNumber": 9}},
                     {"removeWindow": 7}]}])");
    EXPECT_EQ(tracedWindows(),
              R"({"op":"windowList","value":[{"dict":{"kCGWindowNumber":7}},{"dict":{"kCGWindowNumber":8}}]})");
    ASSERT_EQ(press(5), p::kSuccess);
    Owned covered = at(35);
    Owned row = at(15);
    EXPECT_TRUE(p::sameElement(covered.get(), row.get()));  // the new entry comes first
    Owned none = at(45);
    EXPECT_FALSE(none);
    EXPECT_EQ(tracedWindows(),
              R"({"op":"windowList","value":[{"dict":{"kCGWindowNumber":9}},{"dict":{"kCGWindowNumber":8}}]})");
}

TEST_F(Reactions, ARemovedElementIsGoneForReferencesHeldBefore) {
    load(R"([{"on": {"action": "AXPress", "element": "button"}, "do": [{"remove": "extra"}]}])");
    Owned extra = at(45);
    ASSERT_TRUE(extra);
    ASSERT_EQ(press(5), p::kSuccess);
    EXPECT_EQ(traced(extra.get(), "AXRole"),
              R"({"op":"read","element":"extra","attribute":"AXRole","result":-25202})");
    EXPECT_FALSE(at(45));
}

TEST_F(Reactions, WhenAReactionFires) {
    load(R"([{"on": {"action": "AXPress", "element": "button"}, "once": true,
              "do": [{"set": {"element": "window", "attribute": "AXTitle", "value": "once"}}]},
             {"on": {"action": "AXPick", "element": "button"},
              "do": [{"set": {"element": "window", "attribute": "AXTitle", "value": "refused"}}]},
             {"on": {"write": "AXSelected", "element": "row", "value": true},
              "do": [{"append": {"element": "window", "attribute": "AXLog", "value": "selected"}}]},
             {"on": {"write": "AXValue", "element": "row", "value": "go"},
              "do": [{"append": {"element": "window", "attribute": "AXLog", "value": "go"}}]},
             {"on": {"write": "AXValue", "element": "row"},
              "do": [{"append": {"element": "window", "attribute": "AXLog", "value": "any"}}]}])");
    Owned window = at(35);
    Owned row = at(15);
    EXPECT_EQ(press(5), p::kSuccess);
    EXPECT_EQ(press(5), p::kSuccess);
    EXPECT_EQ(press(5, "AXPick"), -25206);  // refused: no reaction
    EXPECT_EQ(sim::record(), (Lines{R"({"op":"action","element":"button","action":"AXPress","result":0})",
                                    R"({"op":"reaction","index":0})",
                                    R"({"op":"action","element":"button","action":"AXPress","result":0})",
                                    R"({"op":"action","element":"button","action":"AXPick","result":-25206})"}));
    p::axSetAttribute(row.get(), "AXSelected", {p::WriteValue::Type::booleanTrue, 0, {}});
    p::axSetAttribute(row.get(), "AXValue", {p::WriteValue::Type::string, 0, "stop"});
    p::axSetAttribute(row.get(), "AXValue", {p::WriteValue::Type::string, 0, "go"});
    EXPECT_EQ(traced(window.get(), "AXLog"),
              R"({"op":"read","element":"window","attribute":"AXLog","result":0,"value":["selected","any","go","any"]})");
    EXPECT_EQ(traced(window.get(), "AXTitle"),
              R"({"op":"read","element":"window","attribute":"AXTitle","result":0,"value":"once"})");
}

TEST_F(Reactions, TypedTextGoesIntoTheFocusedEditableField) {
    load("[]");
    Owned field = at(25);
    auto type = [](std::u16string_view text, int32_t pid, uint16_t keyCode = 0) {
        Owned down(p::keyboardEventCreate(nullptr, keyCode, true));
        Owned up(p::keyboardEventCreate(nullptr, keyCode, false));
        if (!text.empty()) {
            p::eventSetUnicodeString(down.get(), {text.data(), text.size()});
            p::eventSetUnicodeString(up.get(), {text.data(), text.size()});
        }
        if (pid == 0) {
            p::eventPost(0, down.get());
            p::eventPost(0, up.get());
        } else {
            p::eventPostToPid(pid, down.get());
            p::eventPostToPid(pid, up.get());
        }
    };
    constexpr uint16_t kDelete = 51;
    constexpr uint16_t kReturn = 36;
    type(u"c", 1);
    type(u"\u00e9", 0);            // two applications, neither frontmost: nowhere
    type(u"e\u0301", 1);           // one cluster of two characters
    type(u"\U0001F44D\U0001F3FD", 1);  // one cluster of two emoji
    type(u"x", 2);                 // another process: not this field
    type(u"", 1, kReturn);         // a key without text changes nothing
    EXPECT_EQ(traced(field.get(), "AXValue"),
              "{\"op\":\"read\",\"element\":\"field\",\"attribute\":\"AXValue\",\"result\":0,"
              "\"value\":\"abce\u0301\U0001F44D\U0001F3FD\"}");
    type(u"", 1, kDelete);
    type(u"", 1, kDelete);
    EXPECT_EQ(traced(field.get(), "AXValue"),
              "{\"op\":\"read\",\"element\":\"field\",\"attribute\":\"AXValue\",\"result\":0,"
              "\"value\":\"abc\"}");
}

TEST_F(Reactions, SystemWideKeysGoToTheFrontmostApplication) {
    load(R"([{"on": {"action": "AXPress", "element": "button"},
              "do": [{"set": {"element": "app", "attribute": "AXFrontmost", "value": true}}]}])");
    Owned field = at(25);
    auto typeSystemWide = [] {
        const std::u16string_view text = u"z";
        Owned down(p::keyboardEventCreate(nullptr, 0, true));
        p::eventSetUnicodeString(down.get(), {text.data(), text.size()});
        p::eventPost(0, down.get());
    };
    typeSystemWide();  // two applications and none frontmost: nowhere
    EXPECT_EQ(press(5), p::kSuccess);
    typeSystemWide();
    EXPECT_EQ(traced(field.get(), "AXValue"),
              R"({"op":"read","element":"field","attribute":"AXValue","result":0,"value":"abz"})");
}

}  // namespace
}  // namespace drovane
