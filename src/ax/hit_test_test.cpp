#include "ax/hit_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using simtest::load;
using simtest::sweepFailures;

std::string idOf(Ref element) { return element ? axString(element, "AXIdentifier") : ""; }

std::string idsOf(const Chain& chain) {
    std::string out;
    for (const Owned& e : chain) out += (out.empty() ? "" : ",") + idOf(e.get());
    return out;
}

// A window "win" covering (0, 0, 1000, 1000) of process 5 whose children are
// `children`; `elements` adds the elements below it. Each element carries its
// name in "AXIdentifier" so a test can tell which one came back.
std::string windowScene(std::string_view children, std::string_view elements) {
    return R"({"apps": [{"pid": 5, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": [{"element": "win"}]}},
        "win": {"attributes": {"AXIdentifier": "win", "AXPosition": {"point": [0, 0]},
                               "AXSize": {"size": [1000, 1000]}, "AXChildren": )" +
           std::string(children) + "}}" + (elements.empty() ? "" : ", ") + std::string(elements) +
           "}}";
}

struct DeepCase {
    const char* what;
    const char* children;
    const char* elements;
    platform::Point point;
    const char* expected;
};

const DeepCase kDeepCases[] = {
    {"smaller sibling wins", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]}}})",
     {10, 10}, "b"},
    {"equal areas: the earlier sibling", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [50, 50]}}})",
     {20, 20}, "a"},
    {"depth counts before area", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [90, 90]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "a1"},
    {"equally deep: the smaller across subtrees", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [20, 20]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "b1"}]}},
        "b1": {"attributes": {"AXIdentifier": "b1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "b1"},
    {"right edge is outside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}})",
     {100, 50}, ""},
    {"bottom edge is outside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}})",
     {50, 100}, ""},
    {"left and top edges are inside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [100, 100]}}})",
     {10, 10}, "a"},
    {"zero width contains nothing", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [0, 50]}}})",
     {10, 20}, ""},
    {"negative width spans leftwards", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [100, 0]}, "AXSize": {"size": [-50, 50]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [80, 80]}}})",
     {60, 10}, "a"},
    {"no frame: passed over with its subtree", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, ""},
    {"outside: passed over with its subtree", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [50, 50]}, "AXSize": {"size": [10, 10]}}})",
     {55, 55}, ""},
    {"a child of the wrong kind spoils the list", R"([{"element": "a"}, "b"])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, ""},
    {"position of another shape sits at the origin", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"boxed": "range"}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "a"},
};

TEST(DeepSearch, Cases) {
    for (const DeepCase& c : kDeepCases) {
        SCOPED_TRACE(c.what);
        load(windowScene(c.children, c.elements));
        Owned window = axWindow(5, 0, 0);
        ASSERT_TRUE(window);
        const int64_t before = sim::liveReferences();
        {
            Owned found = axDeepest(window.get(), c.point);
            EXPECT_EQ(idOf(found.get()), c.expected);
        }
        EXPECT_EQ(sim::liveReferences(), before);
        EXPECT_EQ(sim::badReleases(), 0);
    }
}

// Children that lead back to their ancestors, all covering the point: each
// element is searched once, so the search ends instead of branching three
// ways for 25 levels.
TEST(DeepSearch, CycleInChildrenIsSearchedOnce) {
    load(windowScene(R"([{"element": "a"}, {"element": "b"}])",
                     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                                             "AXChildren": [{"element": "win"}, {"element": "b"}, {"element": "a"}]}},
                        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]},
                                             "AXChildren": [{"element": "win"}, {"element": "a"}, {"element": "b"}]}})"));
    Owned window = axWindow(5, 0, 0);
    const int64_t before = sim::liveReferences();
    sim::clearCounters();
    {
        Owned found = axDeepest(window.get(), {5, 5});
        EXPECT_EQ(idOf(found.get()), "b");
    }
    EXPECT_LT(sim::queries(), 20);
    EXPECT_EQ(sim::liveReferences(), before);
}

// A column of nested elements d1 (child of the window) .. d30, all covering
// the point.
std::string columnScene() {
    std::string elements;
    for (int i = 1; i <= 30; ++i) {
        const std::string id = "d" + std::to_string(i);
        elements += (i > 1 ? ", " : "") + ("\"" + id + "\": {\"attributes\": {\"AXIdentifier\": \"" +
                                           id + R"(", "AXPosition": {"point": [0, 0]},
                                           "AXSize": {"size": [10, 10]})");
        if (i < 30) elements += ", \"AXChildren\": [{\"element\": \"d" + std::to_string(i + 1) + "\"}]";
        elements += "}}";
    }
    return windowScene(R"([{"element": "d1"}])", elements);
}

TEST(DeepSearch, StopsTwentyFiveLevelsDown) {
    load(columnScene());
    Owned window = axWindow(5, 0, 0);
    const int64_t before = sim::liveReferences();
    {
        std::optional<DeepHit> hit = axDeepestHit(window.get(), {5, 5});
        ASSERT_TRUE(hit);
        EXPECT_EQ(idOf(hit->el.get()), "d25");
        EXPECT_EQ(hit->depth, 25);
        EXPECT_EQ(hit->area, 100);
        // Started lower, the same limit counts from the given depth.
        std::optional<DeepHit> late = axDeepestHit(window.get(), {5, 5}, 20);
        ASSERT_TRUE(late);
        EXPECT_EQ(idOf(late->el.get()), "d5");
        EXPECT_FALSE(axDeepestHit(window.get(), {5, 5}, 25));
    }
    EXPECT_EQ(sim::liveReferences(), before);
}

TEST(WindowLookup, Cases) {
    const char* twoWindows = R"({"apps": [{"pid": 5, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": [{"element": "w0"}, {"element": "w1"}, {"element": "w2"}]}},
        "w0": {"attributes": {"AXIdentifier": "w0", "AXPosition": {"point": [100, 50]}}},
        "w1": {"attributes": {"AXIdentifier": "w1", "AXPosition": {"point": [100, 50]}, "AXSize": {"size": [10, 10]}}},
        "w2": {"attributes": {"AXIdentifier": "w2", "AXPosition": {"point": [102, 52]}, "AXSize": {"size": [500, 500]}}}}})";
    const char* badList = R"({"apps": [{"pid": 5, "element": "app"}], "elements": {
        "app": {"attributes": {"AXWindows": [{"element": "w1"}, 3]}},
        "w1": {"attributes": {"AXIdentifier": "w1", "AXPosition": {"point": [100, 50]}, "AXSize": {"size": [10, 10]}}}}})";
    const char* unreadable = R"({"apps": [{"pid": 5, "element": "app"}], "elements": {
        "app": {"errors": {"AXWindows": -25204}}}})";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* scene;
        int32_t pid;
        double x, y;
        const char* expected;
    } cases[] = {
        {twoWindows, 5, 103.9, 46.1, "w1"}, {twoWindows, 5, 96.5, 53.9, "w1"},
        {twoWindows, 5, 96, 50, ""},        {twoWindows, 5, 100, 46, ""},
        {twoWindows, 5, 105.5, 55.5, "w2"}, {twoWindows, 5, 101, 51, "w1"},
        {twoWindows, 5, 150, 80, ""},       {twoWindows, 5, nan, 50, ""},
        {twoWindows, 5, 100, nan, ""},      {twoWindows, 6, 100, 50, ""},
        {badList, 5, 100, 50, ""},          {unreadable, 5, 100, 50, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pid << " " << c.x << "," << c.y);
        load(c.scene);
        const int64_t before = sim::liveReferences();
        {
            Owned window = axWindow(c.pid, c.x, c.y);
            EXPECT_EQ(idOf(window.get()), c.expected);
        }
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(WindowLookup, OriginToleranceIsStrict) {
    const Frame frame{100, 50, 0, 0};
    EXPECT_TRUE(originMatches(frame, 103.9, 53.9));
    EXPECT_FALSE(originMatches(frame, 104, 50));
    EXPECT_FALSE(originMatches(frame, 100, 46));
    EXPECT_FALSE(originMatches(frame, std::numeric_limits<double>::infinity(), 50));
}

// lbl sits in btn in win in app; the platform hit-test answers lbl inside
// btn's rectangle and win elsewhere in the window.
const char* kChainScene = R"({
  "apps": [{"pid": 5, "element": "app",
            "hitTest": [{"rect": [10, 10, 20, 20], "element": "lbl"},
                        {"rect": [0, 0, 1000, 1000], "element": "win"}]}],
  "elements": {
    "app": {"attributes": {"AXIdentifier": "app", "AXWindows": [{"element": "win"}]}},
    "win": {"attributes": {"AXIdentifier": "win", "AXPosition": {"point": [0, 0]},
                           "AXSize": {"size": [1000, 1000]}, "AXChildren": [{"element": "btn"}],
                           "AXParent": {"element": "app"}}},
    "btn": {"attributes": {"AXIdentifier": "btn", "AXPosition": {"point": [10, 10]},
                           "AXSize": {"size": [20, 20]}, "AXParent": {"element": "win"}}},
    "lbl": {"attributes": {"AXIdentifier": "lbl", "AXParent": {"element": "btn"}}}}})";

TEST(Chain, Cases) {
    const std::optional<double> none;
    const struct {
        const char* what;
        double x, y;
        std::optional<double> winX, winY;
        int depth;
        const char* expected;
    } cases[] = {
        {"platform hit-test, walked to the top", 15, 15, none, none, 8, "lbl,btn,win,app"},
        {"window searched by frames", 15, 15, 0, 0, 8, "btn,win,app"},
        {"window within tolerance", 15, 15, 3.9, -3.9, 8, "btn,win,app"},
        {"window origin off by 4: hit-test", 15, 15, 4, 0, 8, "lbl,btn,win,app"},
        {"winX alone is ignored", 15, 15, 0, none, 8, "lbl,btn,win,app"},
        {"winY alone is ignored", 15, 15, none, 0, 8, "lbl,btn,win,app"},
        {"nothing below the point in the window: hit-test", 500, 500, 0, 0, 8, "win,app"},
        {"hit-test finds nothing", 2000, 2000, none, none, 8, ""},
        {"chain cut at the depth", 15, 15, none, none, 2, "lbl,btn"},
        {"depth one", 15, 15, none, none, 1, "lbl"},
        {"depth zero", 15, 15, none, none, 0, ""},
        {"negative depth", 15, 15, none, none, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(kChainScene);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(idsOf(axChainAt(5, c.x, c.y, c.winX, c.winY, c.depth)), c.expected);
        EXPECT_EQ(sim::liveReferences(), before);
        EXPECT_EQ(sim::badReleases(), 0);
    }
}

TEST(Chain, EndsWhereTheParentIsNoElement) {
    const struct {
        const char* what;
        const char* scene;
        const char* expected;
    } cases[] = {
        {"parent unreadable", R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10], "element": "a"}]}],
            "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a"}, "errors": {"AXParent": -25204}}}})",
         "a"},
        {"parent a string", R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10], "element": "a"}]}],
            "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a", "AXParent": "app"}}}})",
         "a"},
        {"parent null", R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10], "element": "a"}]}],
            "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a", "AXParent": null}}}})",
         "a"},
        {"hit-test error", R"({"apps": [{"pid": 5, "element": "app", "hitTestError": -25204, "hitTest": [{"rect": [0, 0, 10, 10], "element": "a"}]}],
            "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a"}}}})",
         ""},
        {"process unknown", R"({"apps": [], "elements": {}})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(idsOf(axChainAt(5, 5, 5, std::nullopt, std::nullopt)), c.expected);
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(Chain, HoldsAtMostEightElements) {
    std::string elements = R"("app": {"attributes": {"AXIdentifier": "app"}})";
    for (int i = 1; i <= 10; ++i) {
        const std::string parent = i == 10 ? "app" : "e" + std::to_string(i + 1);
        elements += ", \"e" + std::to_string(i) + "\": {\"attributes\": {\"AXIdentifier\": \"e" +
                    std::to_string(i) + "\", \"AXParent\": {\"element\": \"" + parent + "\"}}}";
    }
    load(R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10], "element": "e1"}]}],
             "elements": {)" + elements + "}}");
    const int64_t before = sim::liveReferences();
    EXPECT_EQ(idsOf(axChainAt(5, 5, 5, std::nullopt, std::nullopt)), "e1,e2,e3,e4,e5,e6,e7,e8");
    EXPECT_EQ(sim::liveReferences(), before);
}

// The platform hit-test takes single precision: 16777217 arrives as 16777216.
TEST(Chain, HitTestInSinglePrecision) {
    load(R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [16777216, 0, 1, 1], "element": "a"}]}],
             "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a"}}}})");
    EXPECT_EQ(idsOf(axChainAt(5, 16777217, 0, std::nullopt, std::nullopt)), "a");
    EXPECT_EQ(idsOf(axChainAt(5, 1e300, 0, std::nullopt, std::nullopt)), "");
    EXPECT_EQ(idsOf(axChainAt(5, std::nan(""), 0, std::nullopt, std::nullopt)), "");
}

TEST(HitTesting, FailureSweep) {
    const std::function<void()> operations[] = {
        [] { axChainAt(5, 15, 15, 0, 0); },
        [] { axChainAt(5, 15, 15, std::nullopt, std::nullopt); },
        [] { axWindow(5, 0, 0); },
        [] {
            Owned window = axWindow(5, 0, 0);
            axDeepest(window.get(), {15, 15});
        },
    };
    for (const auto& operation : operations) sweepFailures(kChainScene, [&](int64_t) { operation(); });
}

}  // namespace
}  // namespace drovane
