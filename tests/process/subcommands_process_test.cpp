// The one-shot subcommands through the real binaries: output, exit status,
// and nothing on standard error.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "pipe_process.h"
#include "sim_files.h"

namespace drovane {
namespace {

using nlohmann::json;

const std::string kTool = DROVANE_BIN;
const std::string kSimTool = DROVANE_SIM_BIN;

// Input that a subcommand must leave unread: in the command loop it would
// print a reply.
const std::string kUnreadInput = R"({"kind":"axclick"})" "\n";

struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
};

TEST(SubcommandsProcess, PlainToolOverTheEmptyDesktop) {
    const Case cases[] = {
        {{"windows"}, "[]\n", 0},
        {{"windows", "extra"}, "[]\n", 0},
        {{"axtree"}, "[]\n", 0},
        {{"axtree", "812"}, "[]\n", 0},
        {{"axprobe", "812", "10", "20"}, "{\"ok\":false,\"error\":\"hit-test failed\"}\n", 0},
        {{"axprobe", "812", "10", "20", "0", "0"}, "{\"ok\":false,\"error\":\"hit-test failed\"}\n", 0},
        {{"raise", "812", "0", "25"}, "0\n", 1},
        {{"axclick", "812", "10", "20"}, "0\n", 1},
        {{"axdouble", "812", "10", "20"}, "0\n", 1},
        {{"axmenu"}, "0\n", 1},
        {{"trusted"}, "0\n", 0},
        {{"cursor"}, "0,0\n", 0},
        {{"Windows"}, "0\n", 0},  // not a subcommand: the loop answers the input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProcessResult r = runProcess(kTool, c.args, kUnreadInput, kNoDesktop);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitStatus, c.status);
        EXPECT_EQ(r.err, "");
    }
}

// drovane-sim over a desktop with one application (812) and its window.
class SimSubcommandsProcess : public testing::Test {
protected:
    ProcessResult run(const std::vector<std::string>& args) const {
        return runProcess(kSimTool, args, kUnreadInput, files_.environment());
    }
    std::vector<std::string> record() const { return files_.record(); }

private:
    SimFiles files_{R"({
          "trusted": true,
          "pointer": {"x": -1279.5, "y": 384.9},
          "apps": [{"pid": 812, "element": "app",
                    "hitTest": [{"rect": [0, 0, 2000, 2000], "element": "button"}]}],
          "elements": {
            "app": {"attributes": {"AXRole": "AXApplication", "AXTitle": "Mail",
                    "AXWindows": [{"element": "window"}], "AXChildren": [{"element": "window"}]},
                    "writable": {"AXFrontmost": 0}},
            "window": {"attributes": {"AXRole": "AXWindow", "AXTitle": "Inbox \"today\" / \u00e9",
                       "AXPosition": {"point": [0, 25]}, "AXSize": {"size": [1512, 957.5]},
                       "AXChildren": [{"element": "button"}], "AXParent": {"element": "app"}},
                       "actions": {"AXRaise": 0}},
            "button": {"attributes": {"AXRole": "AXButton", "AXDescription": "Send",
                       "AXPosition": {"point": [10.25, 40]}, "AXSize": {"size": [80, 24]},
                       "AXParent": {"element": "window"}},
                       "actions": {"AXPress": 0, "AXShowMenu": 0}}
          },
          "windows": [
            {"dict": {"kCGWindowNumber": 7, "kCGWindowOwnerPID": 812, "kCGWindowOwnerName": "Mail",
                      "kCGWindowName": "Inbox", "kCGWindowLayer": 0,
                      "kCGWindowBounds": {"dict": {"X": 0, "Y": 25, "Width": 1512, "Height": 957.5}}}},
            {"dict": {"kCGWindowOwnerName": "no number",
                      "kCGWindowBounds": {"dict": {"X": 0, "Y": 0, "Width": 1, "Height": 1}}}},
            {"dict": {"kCGWindowNumber": 9,
                      "kCGWindowBounds": {"dict": {"X": -10.5, "Y": 0, "Width": 0, "Height": 0}}}}
          ]
        })"};
};

// One line of JSON, read back strictly.
json onlyLine(const ProcessResult& r) {
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    return json::parse(r.out);
}

TEST_F(SimSubcommandsProcess, Windows) {
    EXPECT_EQ(onlyLine(run({"windows"})), json::parse(R"([
        {"id": 7, "pid": 812, "owner": "Mail", "title": "Inbox", "layer": 0,
         "x": 0, "y": 25, "width": 1512, "height": 957.5},
        {"id": 9, "pid": 0, "owner": "", "title": "", "layer": 0,
         "x": -10.5, "y": 0, "width": 0, "height": 0}])"));
}

TEST_F(SimSubcommandsProcess, Tree) {
    EXPECT_EQ(onlyLine(run({"axtree", "812"})), json::parse(R"([
        {"i": 0, "role": "AXWindow", "label": "Inbox \"today\" / \u00e9", "actions": ["AXRaise"],
         "x": 0, "y": 25, "width": 1512, "height": 957.5, "depth": 1},
        {"i": 1, "role": "AXButton", "label": "Send", "actions": ["AXPress", "AXShowMenu"],
         "x": 10.25, "y": 40, "width": 80, "height": 24, "depth": 2}])"));
    EXPECT_EQ(onlyLine(run({"axtree", "+0812", "ignored"})).size(), 2u);
    EXPECT_EQ(onlyLine(run({"axtree", "813"})), json::array());
}

TEST_F(SimSubcommandsProcess, Probe) {
    const json chain = json::parse(R"([
        {"i": 0, "role": "AXButton", "label": "Send", "actions": ["AXPress", "AXShowMenu"],
         "x": 10.25, "y": 40, "width": 80, "height": 24},
        {"i": 1, "role": "AXWindow", "label": "Inbox \"today\" / \u00e9", "actions": ["AXRaise"],
         "x": 0, "y": 25, "width": 1512, "height": 957.5},
        {"i": 2, "role": "AXApplication", "label": "Mail", "actions": []}])");
    EXPECT_EQ(onlyLine(run({"axprobe", "812", "20", "50"})), chain);
    EXPECT_EQ(onlyLine(run({"axprobe", "812", "20", "50", "0", "25"})), chain);
    EXPECT_EQ(onlyLine(run({"axprobe", "812", "-1", "50"})),
              json::parse(R"({"ok": false, "error": "hit-test failed"})"));
}

TEST_F(SimSubcommandsProcess, ActionsAndTheirRecord) {
    const Case cases[] = {
        {{"raise", "812", "0", "25"}, "1\n", 0},
        {{"raise", "812", "0", "29"}, "0\n", 1},
        {{"axclick", "812", "20", "50"}, "1\n", 0},
        {{"axclick", "813", "20", "50"}, "0\n", 1},
        {{"axmenu", "812", "20", "50"}, "1\n", 0},
        {{"axdouble", "812", "20", "50"}, "1\n", 0},
        {{"trusted"}, "1\n", 0},
        {{"cursor"}, "-1279,384\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args.front() << " " << c.args.size());
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.exitStatus, c.status);
        EXPECT_EQ(r.err, "");
    }
    const std::vector<std::string> lines = record();
    auto has = [&](const std::string& text) {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(R"("element":"window","action":"AXRaise")"));
    EXPECT_TRUE(has(R"("op":"activate","pid":812)"));
    EXPECT_TRUE(has(R"("element":"button","action":"AXPress")"));
    EXPECT_TRUE(has(R"("element":"button","action":"AXShowMenu")"));
}

}  // namespace
}  // namespace drovane
