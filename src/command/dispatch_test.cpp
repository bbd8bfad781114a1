// The dispatch of each command kind, checked in the simulated desktop's
// record.
#include "command/dispatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "command/decode.h"
#include "input/key_codes.h"
#include "platform/sim/record_lines.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using Lines = std::vector<std::string>;

// Process 812 has a window at (100, 50) holding "inner"; the platform's
// hit-test answers "button" everywhere. Processes 0 and -3 have their own
// elements, so the record tells which process a command reached.
constexpr const char* kScene = R"({
  "apps": [
    {"pid": 812, "element": "app", "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "button"}]},
    {"pid": 0, "element": "app0", "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "zero"}]},
    {"pid": -3, "element": "appNeg", "hitTest": [{"rect": [0, 0, 1000, 1000], "element": "negative"}]}
  ],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXWindows": [{"element": "window"}],
                           "AXFocusedUIElement": {"element": "field"}},
            "writable": {"AXFrontmost": 0}},
    "window": {"attributes": {"AXRole": "AXWindow", "AXPosition": {"point": [100, 50]},
                              "AXSize": {"size": [400, 300]}, "AXChildren": [{"element": "inner"}],
                              "AXParent": {"element": "app"}},
               "actions": {"AXRaise": 0}},
    "inner": {"attributes": {"AXRole": "AXButton", "AXPosition": {"point": [110, 60]},
                             "AXSize": {"size": [50, 20]}, "AXParent": {"element": "window"}},
              "actions": {"AXPress": 0, "AXOpen": 0, "AXShowMenu": 0,
                          "AXScrollUpByPage": 0, "AXScrollDownByPage": 0}},
    "button": {"attributes": {"AXRole": "AXButton"},
               "actions": {"AXPress": 0, "AXOpen": 0, "AXShowMenu": 0,
                           "AXScrollUpByPage": 0, "AXScrollDownByPage": 0}},
    "field": {"attributes": {"AXRole": "AXTextField", "AXValue": "xy"}, "writable": {"AXValue": 0}},
    "app0": {"attributes": {"AXWindows": [{"element": "window0"}],
                            "AXFocusedUIElement": {"element": "field0"}},
             "writable": {"AXFrontmost": 0}},
    "window0": {"attributes": {"AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}},
                "actions": {"AXRaise": 0}},
    "zero": {"actions": {"AXPress": 0, "AXScrollUpByPage": 0}},
    "field0": {"attributes": {"AXValue": "0"}, "writable": {"AXValue": 0}},
    "appNeg": {"attributes": {"AXFocusedUIElement": {"element": "fieldNeg"}}},
    "negative": {"actions": {"AXPress": 0}},
    "fieldNeg": {"attributes": {"AXValue": "-"}, "writable": {"AXValue": 0}}
  }
})";

using sim::lines::key;
using sim::lines::mouse;
using sim::lines::wheel;
using sim::lines::pause;
std::string action(const std::string& element, const std::string& name) {
    return R"({"op":"action","element":")" + element + R"(","action":")" + name +
           R"(","result":0})";
}
std::string writeValue(const std::string& element, const std::string& value) {
    return R"({"op":"write","element":")" + element + R"(","attribute":"AXValue","value":")" +
           value + R"(","result":0})";
}
Lines drag(const std::string& x0, const std::string& y0, const std::vector<std::string>& xs,
           const std::vector<std::string>& ys) {
    Lines out{mouse(1, x0, y0)};
    for (size_t i = 0; i < 12; ++i) {
        out.push_back(mouse(6, xs[i], ys[i]));
        out.push_back(pause(6000));
    }
    out.push_back(mouse(2, xs[11], ys[11]));
    return out;
}

struct Case {
    std::string line;
    Lines record;
    std::optional<bool> reply;
};

class DispatchTest : public testing::Test {
protected:
    void SetUp() override { buildKeyCodes(); }
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string why;
            ASSERT_TRUE(sim::load(kScene, &why)) << why;
            const int64_t references = sim::liveReferences();
            const std::optional<Cmd> cmd = decodeCmd(c.line);
            ASSERT_TRUE(cmd) << c.line;
            EXPECT_EQ(dispatch(*cmd), c.reply) << c.line;
            EXPECT_EQ(sim::record(), c.record) << c.line;
            EXPECT_EQ(sim::liveReferences(), references) << c.line;
        }
    }
};

TEST_F(DispatchTest, InputCommands) {
    const std::vector<std::string> same10(12, "10"), same20(12, "20"), zero(12, "0");
    std::vector<std::string> toFive;
    for (int i = 1; i <= 12; ++i) {
        const double x = 5.0 * (static_cast<double>(i) / 12);
        toFive.push_back(x == 5 ? "5" : nlohmann::json(x).dump());
    }
    const std::string ab = R"(,"text":"a","units":1)";
    const std::string bb = R"(,"text":"b","units":1)";
    const std::string cmdShift = sim::lines::flags(1179648);
    const std::vector<Case> cases = {
        {R"({"kind":"move","x":1,"y":2})", {mouse(5, "1", "2")}, std::nullopt},
        {R"({"kind":"move","pid":0})", {mouse(5, "0", "0")}, std::nullopt},
        {R"({"kind":"move","pid":501,"x":3})", {mouse(5, "3", "0", 0, 0, "501")}, std::nullopt},
        {R"({"kind":"click"})", {mouse(1, "0", "0"), mouse(2, "0", "0")}, std::nullopt},
        {R"({"kind":"click","pid":-3,"x":4,"y":5})", {mouse(1, "4", "5"), mouse(2, "4", "5")},
         std::nullopt},
        {R"({"kind":"click","pid":812,"x":4,"y":5})",
         {mouse(1, "4", "5", 0, 0, "812"), mouse(2, "4", "5", 0, 0, "812")},
         std::nullopt},
        {R"({"kind":"doubleclick","x":4,"y":5})",
         {mouse(1, "4", "5"), mouse(2, "4", "5"), pause(40000), mouse(1, "4", "5", 0, 2),
          mouse(2, "4", "5", 0, 2)},
         std::nullopt},
        {R"({"kind":"rightclick","x":4,"y":5})", {mouse(3, "4", "5", 1), mouse(4, "4", "5", 1)},
         std::nullopt},
        {R"({"kind":"drag","x":10,"y":20})", drag("10", "20", same10, same20), std::nullopt},
        {R"({"kind":"drag","toX":5})", drag("0", "0", toFive, zero), std::nullopt},
        {R"({"kind":"scroll","x":7,"y":8})", {wheel("7", "8", 0)}, std::nullopt},
        {R"({"kind":"scroll","wheel":-3.7,"pid":9})", {wheel("0", "0", -3, "9")}, std::nullopt},
        {R"({"kind":"text","value":"ab"})",
         {key(true, 0, ab), key(false, 0, ab), pause(2000), key(true, 0, bb), key(false, 0, bb),
          pause(2000)},
         std::nullopt},
        {R"({"kind":"text","value":"a","pid":77})",
         {key(true, 0, ab, "77"), key(false, 0, ab, "77"), pause(2000)},
         std::nullopt},
        {R"({"kind":"text","value":""})", {}, std::nullopt},
        {R"({"kind":"text"})", {}, std::nullopt},
        {R"({"kind":"key","name":"return"})", {key(true, 36), key(false, 36)}, std::nullopt},
        {R"({"kind":"key","name":"page-down","mods":["cmd","shift"],"pid":3})",
         {key(true, 121, cmdShift, "3"), key(false, 121, cmdShift, "3")},
         std::nullopt},
        {R"({"kind":"key","name":"tab","mods":null})", {key(true, 48), key(false, 48)},
         std::nullopt},
        {R"({"kind":"key","name":"tab","mods":[]})", {key(true, 48), key(false, 48)},
         std::nullopt},
        {R"({"kind":"key","mods":["cmd"]})", {}, std::nullopt},
        {R"({"kind":"key","name":"Return"})", {}, std::nullopt},
        // Kinds are compared exactly.
        {R"({"kind":"Click"})", {}, std::nullopt},
        {R"({"kind":"click "})", {}, std::nullopt},
        {R"({"kind":""})", {}, std::nullopt},
        {R"({"kind":"windows"})", {}, std::nullopt},
    };
    check(cases);
}

TEST_F(DispatchTest, AccessibilityCommands) {
    const std::vector<Case> cases = {
        {R"({"kind":"axclick","pid":812,"x":120,"y":65})", {action("button", "AXPress")}, true},
        // The window origin picks "inner" by its frame.
        {R"({"kind":"axclick","pid":812,"x":120,"y":65,"winX":100,"winY":50})",
         {action("inner", "AXPress")},
         true},
        {R"({"kind":"axclick","pid":812,"x":120,"y":65,"winX":100})",
         {action("button", "AXPress")},
         true},
        // No pid asks process 0; a negative one goes on unchanged.
        {R"({"kind":"axclick"})", {action("zero", "AXPress")}, true},
        {R"({"kind":"axclick","pid":-3})", {action("negative", "AXPress")}, true},
        {R"({"kind":"axclick","pid":99})", {}, false},
        {R"({"kind":"axdouble","pid":812,"x":120,"y":65,"winX":100,"winY":50})",
         {action("inner", "AXOpen")},
         true},
        {R"({"kind":"axmenu","pid":812,"x":1,"y":1})", {action("button", "AXShowMenu")}, true},
        {R"({"kind":"axmenu","pid":-3})", {}, false},
        {R"({"kind":"axscroll","pid":812,"x":1,"y":1})", {action("button", "AXScrollUpByPage")},
         true},
        {R"({"kind":"axscroll","pid":812,"x":120,"y":65,"wheel":-1,"winX":100,"winY":50})",
         {action("inner", "AXScrollDownByPage")},
         true},
        {R"({"kind":"axscroll"})", {action("zero", "AXScrollUpByPage")}, true},
        {R"({"kind":"axtext","pid":812,"value":"abc"})", {writeValue("field", "xyabc")}, true},
        {R"({"kind":"axtext","pid":812})", {writeValue("field", "xy")}, true},
        {R"({"kind":"axtext","value":"1"})", {writeValue("field0", "01")}, true},
        {R"({"kind":"axtext","pid":-3,"value":"1"})", {writeValue("fieldNeg", "-1")}, true},
        {R"({"kind":"axbackspace","pid":812,"value":"zz"})", {writeValue("field", "x")}, true},
        {R"({"kind":"raise","pid":812,"x":100,"y":50,"winX":0,"winY":0})",
         {action("window", "AXRaise"),
          R"({"op":"write","element":"app","attribute":"AXFrontmost","value":true,"result":0})",
          R"({"op":"activate","pid":812,"found":true})"},
         true},
        {R"({"kind":"raise","pid":812})", {}, false},
        {R"({"kind":"raise"})",
         {action("window0", "AXRaise"),
          R"({"op":"write","element":"app0","attribute":"AXFrontmost","value":true,"result":0})",
          R"({"op":"activate","pid":0,"found":true})"},
         true},
        {R"({"kind":"AXClick","pid":812})", {}, std::nullopt},
    };
    check(cases);
}

}  // namespace
}  // namespace drovane
