// Reactions of the simulated desktop: each change as later reads see it, the
// conditions under which a reaction fires, and typed text reaching the
// focused field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/sim/record_lines.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

namespace p = platform;
using p::AxError;
using p::ElementRef;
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
    void TearDown() override { sim::traceReads(false); }
    void load(const std::string& reactions) {
        std::string why;
        std::vector<std::string> warnings;
        ASSERT_TRUE(sim::load(sceneWith(reactions), &why, &warnings)) << why;
        ASSERT_TRUE(warnings.empty());
    }
    // The element of process 1 at x, or none.
    static ElementRef at(float x, int32_t pid = 1) {
        ElementRef found;
        p::axElementAtPosition(p::axApplication(pid), x, 5, &found);
        return found;
    }
    // How the traced record shows a read of the element at x.
    static std::string traced(const ElementRef& element, std::string_view name) {
        sim::clearRecord();
        sim::traceReads(true);
        p::Read out;
        p::readBatch({&element, 1}, {&name, 1}, {&out, 1});
        sim::traceReads(false);
        return sim::record().empty() ? "" : sim::record().back();
    }
    static std::string tracedWindows() {
        sim::clearRecord();
        sim::traceReads(true);
        p::windowList();
        sim::traceReads(false);
        return sim::record().back();
    }
    static AxError press(float x, std::string_view action = "AXPress") {
        return p::axPerformAction(at(x), action);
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
        const ElementRef element = c.x < 0 ? p::axApplication(1) : at(c.x);
        ASSERT_TRUE(element) << c.change;
        std::string line = traced(element, c.attribute);
        EXPECT_EQ(line.substr(line.find("\"result\"")), c.before) << c.change;
        EXPECT_EQ(press(5), AxError::success);
        line = traced(element, c.attribute);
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
    ASSERT_EQ(press(5), AxError::success);
    const ElementRef covered = at(35);
    const ElementRef row = at(15);
    EXPECT_TRUE(p::sameElement(covered, row));  // the new entry comes first
    const ElementRef none = at(45);
    EXPECT_FALSE(none);
    EXPECT_EQ(tracedWindows(),
              R"({"op":"windowList","value":[{"dict":{"kCGWindowNumber":9}},{"dict":{"kCGWindowNumber":8}}]})");
}

TEST_F(Reactions, ARemovedElementIsGoneForReferencesHeldBefore) {
    load(R"([{"on": {"action": "AXPress", "element": "button"}, "do": [{"remove": "extra"}]}])");
    const ElementRef extra = at(45);
    ASSERT_TRUE(extra);
    ASSERT_EQ(press(5), AxError::success);
    EXPECT_EQ(traced(extra, "AXRole"),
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
    const ElementRef window = at(35);
    const ElementRef row = at(15);
    EXPECT_EQ(press(5), AxError::success);
    EXPECT_EQ(press(5), AxError::success);
    EXPECT_EQ(press(5, "AXPick"), AxError::actionUnsupported);  // refused: no reaction
    EXPECT_EQ(sim::record(), (Lines{R"({"op":"action","element":"button","action":"AXPress","result":0})",
                                    R"({"op":"reaction","index":0})",
                                    R"({"op":"action","element":"button","action":"AXPress","result":0})",
                                    R"({"op":"action","element":"button","action":"AXPick","result":-25206})"}));
    p::axSetAttribute(row, "AXSelected", p::Value(true));
    p::axSetAttribute(row, "AXValue", p::Value("stop"));
    p::axSetAttribute(row, "AXValue", p::Value("go"));
    EXPECT_EQ(traced(window, "AXLog"),
              R"({"op":"read","element":"window","attribute":"AXLog","result":0,"value":["selected","any","go","any"]})");
    EXPECT_EQ(traced(window, "AXTitle"),
              R"({"op":"read","element":"window","attribute":"AXTitle","result":0,"value":"once"})");
}

TEST_F(Reactions, TypedTextGoesIntoTheFocusedEditableField) {
    load("[]");
    const ElementRef field = at(25);
    auto type = [](std::u16string_view text, int32_t pid,
                   std::optional<p::Key> key = std::nullopt) {
        p::InputEvent pair[2];
        pair[0].type = p::EventType::keyDown;
        pair[1].type = p::EventType::keyUp;
        for (p::InputEvent& event : pair) {
            event.key = key;
            event.text = {text.data(), text.size()};
        }
        p::Target target;
        if (pid != 0) target.process = pid;
        p::postEvents(pair, target);
    };
    constexpr p::Key kDelete = p::Key::deleteBackward;
    constexpr p::Key kReturn = p::Key::returnKey;
    type(u"c", 1);
    type(u"\u00e9", 0);            // two applications, neither frontmost: nowhere
    type(u"e\u0301", 1);           // one cluster of two characters
    type(u"\U0001F44D\U0001F3FD", 1);  // one cluster of two emoji
    type(u"x", 2);                 // another process: not this field
    type(u"", 1, kReturn);         // a key without text changes nothing
    EXPECT_EQ(traced(field, "AXValue"),
              "{\"op\":\"read\",\"element\":\"field\",\"attribute\":\"AXValue\",\"result\":0,"
              "\"value\":\"abce\u0301\U0001F44D\U0001F3FD\"}");
    type(u"", 1, kDelete);
    type(u"", 1, kDelete);
    EXPECT_EQ(traced(field, "AXValue"),
              "{\"op\":\"read\",\"element\":\"field\",\"attribute\":\"AXValue\",\"result\":0,"
              "\"value\":\"abc\"}");
}

TEST_F(Reactions, SystemWideKeysGoToTheFrontmostApplication) {
    load(R"([{"on": {"action": "AXPress", "element": "button"},
              "do": [{"set": {"element": "app", "attribute": "AXFrontmost", "value": true}}]}])");
    const ElementRef field = at(25);
    auto typeSystemWide = [] {
        const std::u16string_view text = u"z";
        p::InputEvent down;
        down.type = p::EventType::keyDown;
        down.text = {text.data(), text.size()};
        p::postEvents({&down, 1}, {});
    };
    typeSystemWide();  // two applications and none frontmost: nowhere
    EXPECT_EQ(press(5), AxError::success);
    typeSystemWide();
    EXPECT_EQ(traced(field, "AXValue"),
              R"({"op":"read","element":"field","attribute":"AXValue","result":0,"value":"abz"})");
}

}  // namespace
}  // namespace drovane
