// One host session of accessibility commands through drovane-sim: every
// accessibility kind of the loop, its reply line, and what reached the
// simulated desktop.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

using namespace std::chrono_literals;

const std::string kSimTool = DROVANE_SIM_BIN;

// Process 812: a window "win" at (0, 0) holding the button "btn"; a table
// whose cell sits under (150, 50); a text "txt" in the scroll area "area"
// under (250, 50); the focused field "field" holding "xy". The platform
// hit-test answers "win" where the button is, so only the window search
// finds the button.
const char* kScene = R"({
  "apps": [{"pid": 812, "element": "app",
            "hitTest": [{"rect": [0, 0, 100, 100], "element": "win"},
                        {"rect": [100, 0, 100, 100], "element": "cell"},
                        {"rect": [200, 0, 100, 100], "element": "txt"}]}],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXWindows": [{"element": "win"}],
                           "AXFocusedUIElement": {"element": "field"}},
            "writable": {"AXFrontmost": 0}},
    "win": {"attributes": {"AXRole": "AXWindow", "AXPosition": {"point": [0, 0]},
                           "AXSize": {"size": [400, 300]}, "AXParent": {"element": "app"},
                           "AXChildren": [{"element": "btn"}]},
            "actions": {"AXRaise": 0}},
    "btn": {"attributes": {"AXRole": "AXButton", "AXPosition": {"point": [40, 40]},
                           "AXSize": {"size": [20, 20]}, "AXParent": {"element": "win"}},
            "actions": {"AXPress": 0}},
    "cell": {"attributes": {"AXRole": "AXCell", "AXParent": {"element": "row"}}},
    "row": {"attributes": {"AXRole": "AXRow", "AXParent": {"element": "table"}},
            "actions": {"AXOpen": 0}, "writable": {"AXSelected": 0}},
    "table": {"attributes": {"AXRole": "AXTable", "AXParent": {"element": "win"}},
              "actions": {"AXShowMenu": 0}},
    "txt": {"attributes": {"AXRole": "AXStaticText", "AXParent": {"element": "area"}}},
    "area": {"attributes": {"AXRole": "AXScrollArea", "AXParent": {"element": "win"},
                            "AXVerticalScrollBar": {"element": "bar"}}},
    "bar": {"attributes": {"AXRole": "AXScrollBar", "AXValue": 0.5}, "writable": {"AXValue": 0}},
    "field": {"attributes": {"AXRole": "AXTextField", "AXValue": "xy"},
              "writable": {"AXValue": 0}}}})";

struct Step {
    std::string command;
    std::string reply;
    std::vector<std::string> record;  // what this command adds to the record
};

std::string action(const char* element, const char* name, int result = 0) {
    return std::string(R"({"op":"action","element":")") + element + R"(","action":")" + name +
           R"(","result":)" + std::to_string(result) + "}";
}

std::string write(const char* element, const char* attribute, const char* value, int result = 0) {
    return std::string(R"({"op":"write","element":")") + element + R"(","attribute":")" +
           attribute + R"(","value":)" + value + R"(,"result":)" + std::to_string(result) + "}";
}

const std::vector<Step> kSession = {
    {R"({"kind":"axclick","pid":812,"x":50,"y":50})", "0", {}},
    {R"({"kind":"axclick","pid":812,"x":50,"y":50,"winX":1,"winY":-1})", "1",
     {action("btn", "AXPress")}},
    {R"({"kind":"axdouble","pid":812,"x":150,"y":50})", "1",
     {write("cell", "AXSelected", "true", -25200), write("row", "AXSelected", "true"),
      action("row", "AXOpen")}},
    {R"({"kind":"axmenu","pid":812,"x":150,"y":50})", "1",
     {write("cell", "AXSelected", "true", -25200), write("row", "AXSelected", "true"),
      action("table", "AXShowMenu")}},
    {R"({"kind":"axscroll","pid":812,"x":250,"y":50,"wheel":-300})", "1",
     {write("bar", "AXValue", "0.6")}},
    {R"({"kind":"axscroll","pid":812,"x":250,"y":50})", "1", {write("bar", "AXValue", "0.59")}},
    {R"({"kind":"axtext","pid":812,"value":"abc"})", "1",
     {write("field", "AXValue", R"("xyabc")")}},
    {R"({"kind":"axbackspace","pid":812,"value":"ignored"})", "1",
     {write("field", "AXValue", R"("xyab")")}},
    {R"({"kind":"raise","pid":812,"x":2,"y":3})", "1",
     {action("win", "AXRaise"), write("app", "AXFrontmost", "true"),
      R"({"op":"activate","pid":812,"found":true})"}},
    {R"({"kind":"raise","pid":812,"x":50,"y":50})", "0", {}},
    {R"({"kind":"axclick","pid":812,"x":500,"y":500})", "0", {}},
    {R"({"kind":"axclick","x":50,"y":50})", "0", {}},
    {R"({"kind":"axtext"})", "0", {}},
};

class AxSession : public testing::Test {
protected:
    Environment environment() const { return files_.environment(); }
    std::vector<std::string> recordLines() const { return files_.record(); }

    SimFiles files_{kScene};
};

TEST_F(AxSession, EveryAccessibilityKindRepliesAndActs) {
    PipeProcess tool = startProcess(kSimTool, {}, environment());
    ASSERT_GT(tool.pid, 0);
    std::vector<std::string> expected;
    for (const Step& step : kSession) {
        SCOPED_TRACE(step.command);
        ASSERT_TRUE(writeInput(tool, step.command + "\n"));
        // Each reply arrives while the session is still open.
        EXPECT_EQ(readLine(tool, 10s), step.reply);
        expected.insert(expected.end(), step.record.begin(), step.record.end());
    }
    const ProcessResult result = finishProcess(tool);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(recordLines(), expected);
}

}  // namespace
}  // namespace drovane
