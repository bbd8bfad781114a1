// The accessibility scroll: page actions, then the vertical bar.
#include "ax/scroll.h"

#include <gtest/gtest.h>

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

std::string act(const char* element, const char* action, int result = 0) {
    return std::string(R"({"op":"action","element":")") + element + R"(","action":")" + action +
           R"(","result":)" + std::to_string(result) + "}";
}

std::string moved(const char* bar, const char* value, int result = 0) {
    return std::string(R"({"op":"write","element":")") + bar +
           R"(","attribute":"AXValue","value":)" + value + R"(,"result":)" +
           std::to_string(result) + "}";
}

// An element of the chain: its role, further attributes, further keys.
struct El {
    const char* role;
    const char* attributes = "";
    const char* extra = "";
};

const El kArea{"AXScrollArea", R"("AXVerticalScrollBar": {"element": "bar"})"};
const El kOuter{"AXScrollArea", R"("AXVerticalScrollBar": {"element": "obar"})"};
const El kText{"AXStaticText"};

// Process 2 hit-tests (0, 0, 100, 100) to "inner", inside "area", inside
// "outer"; "bar" and "obar" are scroll bars (their "AXValue" and the code a
// write of it returns).
std::string scrollScene(El inner = kText, El area = kArea, El outer = kOuter,
                        const char* bar = "0.5", int barWrite = 0) {
    auto element = [](const char* id, const El& el, const char* parent) {
        std::string out = std::string("\"") + id + R"(": {"attributes": {"AXRole": ")" + el.role +
                          R"(", "AXParent": {"element": ")" + parent + "\"}";
        if (*el.attributes) out += std::string(", ") + el.attributes;
        out += "}";
        if (*el.extra) out += std::string(", ") + el.extra;
        return out + "}";
    };
    return R"({"apps": [{"pid": 2, "element": "app",
                         "hitTest": [{"rect": [0, 0, 100, 100], "element": "inner"}]}],
               "elements": {"app": {}, )" +
           element("inner", inner, "area") + ", " + element("area", area, "outer") + ", " +
           element("outer", outer, "app") + R"(, "bar": {"attributes": {"AXValue": )" + bar +
           R"(}, "writable": {"AXValue": )" + std::to_string(barWrite) +
           R"(}}, "obar": {"attributes": {"AXValue": 0.5}, "writable": {"AXValue": 0}}}})";
}

TEST(Scroll, Cases) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const El downArea{"AXScrollArea", kArea.attributes, R"("actions": {"AXScrollDownByPage": 0})"};
    const El upOuter{"AXScrollArea", kOuter.attributes, R"("actions": {"AXScrollUpByPage": 0})"};
    const El refusingArea{"AXScrollArea", kArea.attributes,
                          R"("actions": {"AXScrollDownByPage": -25200})"};
    const struct {
        const char* what;
        std::string scene;
        double wheel;
        bool result;
        Record record;
    } cases[] = {
        {"page down", scrollScene(kText, downArea), -1, true, {act("area", "AXScrollDownByPage")}},
        {"page up for zero", scrollScene(kText, kArea, upOuter), 0, true,
         {act("outer", "AXScrollUpByPage")}},
        {"page up whatever the size", scrollScene(kText, kArea, upOuter), 5000, true,
         {act("outer", "AXScrollUpByPage")}},
        {"page down not offered for an upward wheel", scrollScene(kText, downArea), 1, true,
         {moved("bar", "0.49")}},
        {"refused page, then the bar", scrollScene(kText, refusingArea), -300, true,
         {act("area", "AXScrollDownByPage", -25200), moved("bar", "0.6")}},

        {"wheel -300", scrollScene(), -300, true, {moved("bar", "0.6")}},
        {"wheel 30", scrollScene(), 30, true, {moved("bar", "0.49")}},
        {"wheel 15 raised to the minimum", scrollScene(), 15, true, {moved("bar", "0.49")}},
        {"wheel -10 raised to the minimum", scrollScene(), -10, true, {moved("bar", "0.51")}},
        {"wheel 0 goes up", scrollScene(), 0, true, {moved("bar", "0.49")}},
        {"wheel 1500", scrollScene(kText, kArea, kOuter, "0.75"), 1500, true,
         {moved("bar", "0.25")}},
        {"wheel 6000 cut to the maximum", scrollScene(kText, kArea, kOuter, "0.75"), 6000, true,
         {moved("bar", "0.25")}},
        {"NaN wheel: the smallest step up", scrollScene(), nan, true, {moved("bar", "0.49")}},
        {"infinite wheel down", scrollScene(), -inf, true, {moved("bar", "1")}},
        {"infinite wheel up", scrollScene(), inf, true, {moved("bar", "0")}},
        {"clamped at the end", scrollScene(kText, kArea, kOuter, "0.95"), -600, true,
         {moved("bar", "1")}},
        {"clamped at the start", scrollScene(kText, kArea, kOuter, "0.05"), 600, true,
         {moved("bar", "0")}},
        {"already at the start", scrollScene(kText, kArea, kOuter, "0"), 1, true,
         {moved("bar", "0")}},

        {"area without a bar: the enclosing one", scrollScene(kText, {"AXScrollArea"}), 0, true,
         {moved("obar", "0.49")}},
        {"bar not an element", scrollScene(kText, {"AXScrollArea", R"("AXVerticalScrollBar": "bar")"}),
         0, true, {moved("obar", "0.49")}},
        {"bar value not a number", scrollScene(kText, kArea, kOuter, R"("0.5")"), 0, true,
         {moved("obar", "0.49")}},
        {"bar value null", scrollScene(kText, kArea, kOuter, "null"), 0, true,
         {moved("obar", "0.49")}},
        {"refused write: the enclosing one", scrollScene(kText, kArea, kOuter, "0.5", -25200), 0,
         true, {moved("bar", "0.49", -25200), moved("obar", "0.49")}},
        {"role must be exact", scrollScene(kText, {"AXScrollAreaX", kArea.attributes}), 0, true,
         {moved("obar", "0.49")}},
        {"the hit element is the area", scrollScene(kArea, {"AXGroup"}, {"AXGroup"}), -300, true,
         {moved("bar", "0.6")}},
        {"no scroll area", scrollScene(kText, {"AXGroup"}, {"AXGroup"}), 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(axScroll(2, {50, 50}, c.wheel, std::nullopt), c.result);
        EXPECT_EQ(sim::record(), c.record);
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(Scroll, NothingHitTriesNothing) {
    load(scrollScene({"AXScrollArea", kArea.attributes,
                      R"("actions": {"AXScrollUpByPage": 0, "AXScrollDownByPage": 0})"}));
    EXPECT_FALSE(axScroll(2, {500, 500}, -3, std::nullopt));
    EXPECT_TRUE(sim::record().empty());
}

TEST(Scroll, FailureSweep) {
    const El refusingArea{"AXScrollArea", kArea.attributes,
                          R"("actions": {"AXScrollDownByPage": -25200})"};
    const std::string scene = scrollScene(kText, refusingArea, kOuter, "0.5", -25200);
    sweepFailures(scene, [](int64_t) { axScroll(2, {50, 50}, -300, std::nullopt); });
}

}  // namespace
}  // namespace drovane
