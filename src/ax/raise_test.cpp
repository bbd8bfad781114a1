// Raising a window by its origin, and activating its application.
#include "ax/raise.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using Record = std::vector<std::string>;

using simtest::load;
using simtest::sweepFailures;

// The three steps of a raise of `window` in process 9.
Record raised(const char* window, int raiseResult = 0, int frontmostResult = 0,
              bool found = true) {
    return {std::string(R"({"op":"action","element":")") + window +
                R"(","action":"AXRaise","result":)" + std::to_string(raiseResult) + "}",
            R"({"op":"write","element":"app","attribute":"AXFrontmost","value":true,"result":)" +
                std::to_string(frontmostResult) + "}",
            std::string(R"({"op":"activate","pid":9,"found":)") + (found ? "true" : "false") + "}"};
}

// Window w1 at (100, 50) and w2 at (102, 52) of process 9; w0 comes first
// and has no frame.
const char* kScene = R"({"apps": [{"pid": 9, "element": "app"}], "elements": {
    "app": {"attributes": {"AXWindows": [{"element": "w0"}, {"element": "w1"}, {"element": "w2"}]},
            "writable": {"AXFrontmost": 0}},
    "w0": {"attributes": {"AXPosition": {"point": [100, 50]}}, "actions": {"AXRaise": 0}},
    "w1": {"attributes": {"AXPosition": {"point": [100, 50]}, "AXSize": {"size": [300, 200]}},
           "actions": {"AXRaise": 0}},
    "w2": {"attributes": {"AXPosition": {"point": [102, 52]}, "AXSize": {"size": [300, 200]}},
           "actions": {"AXRaise": 0}}}})";

TEST(Raise, Cases) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* stubborn = R"({"apps": [{"pid": 9, "element": "app", "running": false}], "elements": {
        "app": {"attributes": {"AXWindows": [{"element": "w1"}]}},
        "w1": {"attributes": {"AXPosition": {"point": [0, 0]}, "AXSize": {"size": [1, 1]}},
               "actions": {"AXRaise": -25200}}}})";
    const char* noWindows = R"({"apps": [{"pid": 9, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": []}, "writable": {"AXFrontmost": 0}}}})";
    const char* noFrames = R"({"apps": [{"pid": 9, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": [{"element": "w1"}]}, "writable": {"AXFrontmost": 0}},
        "w1": {"attributes": {"AXSize": {"size": [1, 1]}}, "errors": {"AXPosition": -25204}}}})";
    const char* notAList = R"({"apps": [{"pid": 9, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": {"element": "w1"}}, "writable": {"AXFrontmost": 0}},
        "w1": {"attributes": {"AXPosition": {"point": [0, 0]}, "AXSize": {"size": [1, 1]}}}}})";
    const struct {
        const char* what;
        const char* scene;
        int32_t pid;
        double x, y;
        bool result;
        Record record;
    } cases[] = {
        {"within the tolerance below", kScene, 9, 103.9, 46.1, true, raised("w1")},
        {"within the tolerance above", kScene, 9, 96.5, 53.9, true, raised("w1")},
        {"4 off in x", kScene, 9, 96, 50, false, {}},
        {"4 off in y", kScene, 9, 100, 46, false, {}},
        {"the second window", kScene, 9, 105, 55, true, raised("w2")},
        {"inside a window, away from its corner", kScene, 9, 200, 100, false, {}},
        {"not a number", kScene, 9, nan, 50, false, {}},
        {"no such process", kScene, 0, 100, 50, false, {}},
        {"refusals do not change the answer", stubborn, 9, 0, 0, true,
         raised("w1", -25200, -25200, false)},
        {"no windows", noWindows, 9, 0, 0, false, {}},
        {"no readable frame", noFrames, 9, 0, 0, false, {}},
        {"windows not a list", notAList, 9, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(axRaise(c.pid, {c.x, c.y}), c.result);
        EXPECT_EQ(sim::record(), c.record);
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(Raise, FailureSweep) {
    sweepFailures(kScene, [](int64_t n) {
        // Only the window lookup decides; the steps after it may fail freely.
        if (axRaise(9, {101, 51})) EXPECT_EQ(sim::record().size(), 3u) << n;
        else EXPECT_TRUE(sim::record().empty()) << n;
    });
}

}  // namespace
}  // namespace drovane
