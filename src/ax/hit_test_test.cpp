// Hit-testing over simulated desktops: the window lookup by origin, the deep
// search against a plain search, and the chain of parents.
#include "ax/hit_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using simtest::load;
using simtest::sweepFailures;

std::string idOf(const ElementRef& element) { return element ? axString(element, "AXIdentifier") : ""; }

std::string idsOf(const Chain& chain) {
    std::string out;
    for (const ElementRef& e : chain) out += (out.empty() ? "" : ",") + idOf(e);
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

// What a deep search found, by name, to compare two searches.
struct HitSummary {
    std::string id;
    int depth = 0;
    double area = 0;
};

std::string describe(const std::optional<HitSummary>& hit) {
    if (!hit) return "nothing";
    return hit->id + " at depth " + std::to_string(hit->depth) + ", area " + std::to_string(hit->area);
}

std::optional<HitSummary> summaryOf(const std::optional<DeepHit>& hit) {
    if (!hit) return std::nullopt;
    return HitSummary{idOf(hit->el), hit->depth, hit->area};
}

bool halfOpenContains(const Frame& f, platform::Point p) {
    return p.x >= std::fmin(f.x, f.x + f.width) && p.x < std::fmax(f.x, f.x + f.width) &&
           p.y >= std::fmin(f.y, f.y + f.height) && p.y < std::fmax(f.y, f.y + f.height);
}

// The deep search with nothing remembered: every path is walked again, which
// is exponential in the depth where children are shared, so it serves only on
// small graphs or from a start near the depth limit.
std::optional<HitSummary> plainDeepestHit(const ElementRef& element, platform::Point point, int depth) {
    if (depth > kDeepSearchDepthLimit) return std::nullopt;
    std::optional<HitSummary> best;
    for (const ElementRef& child : axChildren(element)) {
        const std::optional<Frame> frame = axFrame(child);
        if (!frame || !halfOpenContains(*frame, point)) continue;
        std::optional<HitSummary> candidate = plainDeepestHit(child, point, depth + 1);
        if (!candidate)
            candidate = HitSummary{idOf(child), depth + 1, std::fabs(frame->width * frame->height)};
        if (!best || candidate->depth > best->depth ||
            (candidate->depth == best->depth && candidate->area < best->area))
            best = candidate;
    }
    return best;
}

struct DeepCase {
    const char* what;
    const char* children;
    const char* elements;
    platform::Point point;
    const char* expected;
    int depth;  // of the expected element; 0 when nothing is hit
};

// p and q both list s.
const char* const kSharedChild =
    R"("p": {"attributes": {"AXIdentifier": "p", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                            "AXChildren": [{"element": "s"}]}},
       "q": {"attributes": {"AXIdentifier": "q", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]},
                            "AXChildren": [{"element": "s"}]}},
       "s": {"attributes": {"AXIdentifier": "s", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [20, 20]}}})";

// s is p's child and m's, so its child t lies at depth 3 under p and 4 under
// q. t overflows s: were s taken for a leaf on the path through q, s at depth
// 3 would beat t at depth 3 by area.
const char* const kSharedChildUnequalDepths =
    R"("p": {"attributes": {"AXIdentifier": "p", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                            "AXChildren": [{"element": "s"}]}},
       "q": {"attributes": {"AXIdentifier": "q", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                            "AXChildren": [{"element": "m"}]}},
       "m": {"attributes": {"AXIdentifier": "m", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [80, 80]},
                            "AXChildren": [{"element": "s"}]}},
       "s": {"attributes": {"AXIdentifier": "s", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [40, 40]},
                            "AXChildren": [{"element": "t"}]}},
       "t": {"attributes": {"AXIdentifier": "t", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [60, 60]}}})";

const DeepCase kDeepCases[] = {
    {"smaller sibling wins", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]}}})",
     {10, 10}, "b", 1},
    {"equal areas: the earlier sibling", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [50, 50]}}})",
     {20, 20}, "a", 1},
    {"depth counts before area", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [90, 90]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "a1", 2},
    {"equally deep: the smaller across subtrees", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [20, 20]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "b1"}]}},
        "b1": {"attributes": {"AXIdentifier": "b1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "b1", 2},
    {"right edge is outside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}})",
     {100, 50}, "", 0},
    {"bottom edge is outside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]}}})",
     {50, 100}, "", 0},
    {"left and top edges are inside", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [100, 100]}}})",
     {10, 10}, "a", 1},
    {"zero width contains nothing", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [0, 50]}}})",
     {10, 20}, "", 0},
    {"negative width spans leftwards", R"([{"element": "a"}, {"element": "b"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [100, 0]}, "AXSize": {"size": [-50, 50]}}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [80, 80]}}})",
     {60, 10}, "a", 1},
    {"no frame: passed over with its subtree", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "", 0},
    {"outside: passed over with its subtree", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]},
                             "AXChildren": [{"element": "a1"}]}},
        "a1": {"attributes": {"AXIdentifier": "a1", "AXPosition": {"point": [50, 50]}, "AXSize": {"size": [10, 10]}}})",
     {55, 55}, "", 0},
    {"a child of the wrong kind spoils the list", R"([{"element": "a"}, "b"])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "", 0},
    {"position of another shape sits at the origin", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"boxed": "range"}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "a", 1},
    // Shared children and loops: each path counts as if the elements on it
    // were distinct, so an element reached again is searched again at its
    // new depth.
    {"shared child of two parents", R"([{"element": "p"}, {"element": "q"}])", kSharedChild, {5, 5}, "s", 2},
    {"shared child, the other parent first", R"([{"element": "q"}, {"element": "p"}])", kSharedChild,
     {5, 5}, "s", 2},
    {"shared child deeper under the second parent", R"([{"element": "p"}, {"element": "q"}])",
     kSharedChildUnequalDepths, {5, 5}, "t", 4},
    {"shared child deeper under the first parent", R"([{"element": "q"}, {"element": "p"}])",
     kSharedChildUnequalDepths, {5, 5}, "t", 4},
    // a sits at every odd depth, the window at every even one: 25 is a.
    {"child list loops back to the window", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "win"}]}})",
     {5, 5}, "a", 25},
    {"element lists itself", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "a"}]}})",
     {5, 5}, "a", 25},
    // a at odd depths, b and the small leaf c at even ones: the loop reaches
    // a at 25, deeper than c can be (24).
    {"loop beside a leaf is followed to the limit", R"([{"element": "a"}])",
     R"("a": {"attributes": {"AXIdentifier": "a", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                             "AXChildren": [{"element": "b"}, {"element": "c"}]}},
        "b": {"attributes": {"AXIdentifier": "b", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [50, 50]},
                             "AXChildren": [{"element": "a"}]}},
        "c": {"attributes": {"AXIdentifier": "c", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [10, 10]}}})",
     {5, 5}, "a", 25},
};

TEST(DeepSearch, Cases) {
    for (const DeepCase& c : kDeepCases) {
        SCOPED_TRACE(c.what);
        load(windowScene(c.children, c.elements));
        ElementRef window = axWindow(5, {0, 0});
        ASSERT_TRUE(window);
        const int64_t before = sim::liveReferences();
        {
            std::optional<DeepHit> hit = axDeepestHit(window, c.point);
            EXPECT_EQ(hit ? idOf(hit->el) : "", c.expected);
            EXPECT_EQ(hit ? hit->depth : 0, c.depth);
            EXPECT_EQ(describe(summaryOf(hit)), describe(plainDeepestHit(window, c.point, 0)));
            ElementRef found = axDeepest(window, c.point);
            EXPECT_EQ(idOf(found), c.expected);
        }
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

// One element of a generated scene, covering the origin with the given size.
std::string sceneElement(const std::string& id, double width, double height,
                         const std::vector<std::string>& children) {
    std::string out = "\"" + id + "\": {\"attributes\": {\"AXIdentifier\": \"" + id +
                      "\", \"AXPosition\": {\"point\": [0, 0]}, \"AXSize\": {\"size\": [" +
                      std::to_string(width) + ", " + std::to_string(height) + "]}";
    if (!children.empty()) {
        out += ", \"AXChildren\": [";
        for (size_t i = 0; i < children.size(); ++i)
            out += (i ? ", " : "") + ("{\"element\": \"" + children[i] + "\"}");
        out += "]";
    }
    return out + "}}";
}

// The window's children a and b list the window, each other and themselves:
// every path loops, three ways at each level.
std::string loopingScene() {
    return windowScene(R"([{"element": "a"}, {"element": "b"}])",
                       sceneElement("a", 100, 100, {"win", "b", "a"}) + ", " +
                           sceneElement("b", 50, 50, {"win", "a", "b"}));
}

// Thirty levels of two elements, x<k> and the smaller y<k>, both listing both
// elements of the next level: 2^24 paths reach the depth limit.
std::string latticeScene() {
    std::string elements;
    for (int k = 1; k <= 30; ++k) {
        std::vector<std::string> next;
        if (k < 30) next = {"x" + std::to_string(k + 1), "y" + std::to_string(k + 1)};
        elements += (k > 1 ? ", " : "") + sceneElement("x" + std::to_string(k), 40, 40, next) +
                    ", " + sceneElement("y" + std::to_string(k), 20, 20, next);
    }
    return windowScene(R"([{"element": "x1"}, {"element": "y1"}])", elements);
}

// Each element is searched at most once per depth, with one round trip for
// its children and one for their frames, however many paths lead to it.
TEST(DeepSearch, SharedChildrenCostElementsTimesDepths) {
    const struct {
        const char* what;
        std::string scene;
        int64_t elements;  // the window included
        int64_t fanOut;    // the most children of one element
        const char* expected;
        int depth;
    } cases[] = {
        // At depth 24 every element lists b, the smallest, at 25.
        {"children loop back", loopingScene(), 3, 3, "b", 25},
        {"lattice of shared children", latticeScene(), 61, 2, "y25", 25},
    };
    const platform::Point point{5, 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        ElementRef window = axWindow(5, {0, 0});
        ASSERT_TRUE(window);
        const int64_t before = sim::liveReferences();
        {
            sim::clearCounters();
            std::optional<DeepHit> hit = axDeepestHit(window, point);
            const int64_t queries = sim::queries();
            const int64_t reads = sim::reads();
            const int64_t searches = c.elements * (kDeepSearchDepthLimit + 1);
            EXPECT_LE(queries, 2 * searches);
            EXPECT_LE(reads, searches * (1 + 2 * c.fanOut));
            EXPECT_EQ(hit ? idOf(hit->el) : "", c.expected);
            EXPECT_EQ(hit ? hit->depth : 0, c.depth);
            // From depth 16 the plain search walks few enough paths to compare.
            EXPECT_EQ(describe(summaryOf(axDeepestHit(window, point, 16))),
                      describe(plainDeepestHit(window, point, 16)));
        }
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

// Small graphs drawn from a fixed seed: shared children, loops, elements away
// from the point or without a frame, and many ties of area. Graphs whose
// children only point forwards are searched from the top; those that may loop
// from depth 17, where the plain search stays small.
TEST(DeepSearch, AgreesWithThePlainSearchOnGeneratedGraphs) {
    std::mt19937 random(20240611);
    const auto below = [&random](uint32_t n) { return static_cast<int>(random() % n); };
    const platform::Point point{5, 5};
    constexpr int kElements = 6;
    for (int graph = 0; graph < 120; ++graph) {
        const bool mayLoop = graph % 2 == 1;
        const auto childrenOf = [&](int from) {
            std::vector<std::string> children;
            const int first = mayLoop ? 0 : from + 1;
            if (first >= kElements) return children;
            for (int n = below(4); n > 0; --n) {
                const int to = mayLoop && below(8) == 0 ? -1 : first + below(kElements - first);
                children.push_back(to < 0 ? "win" : "e" + std::to_string(to));
            }
            return children;
        };
        std::string elements;
        for (int i = 0; i < kElements; ++i) {
            const std::string id = "e" + std::to_string(i);
            std::string element;
            switch (below(8)) {
                case 0:  // no frame
                    element = "\"" + id + "\": {\"attributes\": {\"AXIdentifier\": \"" + id + "\"}}";
                    break;
                case 1:  // away from the point
                    element = sceneElement(id, 4, 4, childrenOf(i));
                    break;
                default: {
                    const double sides[] = {10, 20, 40};
                    element = sceneElement(id, sides[below(3)], sides[below(3)], childrenOf(i));
                }
            }
            elements += (i ? ", " : "") + element;
        }
        std::string top;
        for (const std::string& child : childrenOf(-1)) {
            if (child == "win") continue;
            top += (top.empty() ? "" : ", ") + ("{\"element\": \"" + child + "\"}");
        }
        const std::string scene = windowScene("[" + top + "]", elements);
        SCOPED_TRACE(scene);
        load(scene);
        ElementRef window = axWindow(5, {0, 0});
        ASSERT_TRUE(window);
        const int start = mayLoop ? 17 : 0;
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(describe(summaryOf(axDeepestHit(window, point, start))),
                  describe(plainDeepestHit(window, point, start)));
        EXPECT_EQ(sim::liveReferences(), before);
    }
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
    ElementRef window = axWindow(5, {0, 0});
    const int64_t before = sim::liveReferences();
    {
        std::optional<DeepHit> hit = axDeepestHit(window, {5, 5});
        ASSERT_TRUE(hit);
        EXPECT_EQ(idOf(hit->el), "d25");
        EXPECT_EQ(hit->depth, 25);
        EXPECT_EQ(hit->area, 100);
        // Started lower, the same limit counts from the given depth.
        std::optional<DeepHit> late = axDeepestHit(window, {5, 5}, 20);
        ASSERT_TRUE(late);
        EXPECT_EQ(idOf(late->el), "d5");
        EXPECT_FALSE(axDeepestHit(window, {5, 5}, 25));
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
            ElementRef window = axWindow(c.pid, {c.x, c.y});
            EXPECT_EQ(idOf(window), c.expected);
        }
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(WindowLookup, OriginToleranceIsStrict) {
    const Frame frame{100, 50, 0, 0};
    EXPECT_TRUE(originMatches(frame, {103.9, 53.9}));
    EXPECT_FALSE(originMatches(frame, {104, 50}));
    EXPECT_FALSE(originMatches(frame, {100, 46}));
    EXPECT_FALSE(originMatches(frame, {std::numeric_limits<double>::infinity(), 50}));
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
        EXPECT_EQ(idsOf(axChainAt(5, {c.x, c.y}, windowOrigin(c.winX, c.winY), c.depth)), c.expected);
        EXPECT_EQ(sim::liveReferences(), before);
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
        EXPECT_EQ(idsOf(axChainAt(5, {5, 5}, std::nullopt)), c.expected);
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
    EXPECT_EQ(idsOf(axChainAt(5, {5, 5}, std::nullopt)), "e1,e2,e3,e4,e5,e6,e7,e8");
    EXPECT_EQ(sim::liveReferences(), before);
}

// The platform hit-test takes single precision: 16777217 arrives as 16777216.
TEST(Chain, HitTestInSinglePrecision) {
    load(R"({"apps": [{"pid": 5, "element": "app", "hitTest": [{"rect": [16777216, 0, 1, 1], "element": "a"}]}],
             "elements": {"app": {}, "a": {"attributes": {"AXIdentifier": "a"}}}})");
    EXPECT_EQ(idsOf(axChainAt(5, {16777217, 0}, std::nullopt)), "a");
    EXPECT_EQ(idsOf(axChainAt(5, {1e300, 0}, std::nullopt)), "");
    EXPECT_EQ(idsOf(axChainAt(5, {std::nan(""), 0}, std::nullopt)), "");
}

TEST(HitTesting, FailureSweep) {
    const std::function<void()> operations[] = {
        [] { axChainAt(5, {15, 15}, windowOrigin(0, 0)); },
        [] { axChainAt(5, {15, 15}, std::nullopt); },
        [] { axWindow(5, {0, 0}); },
        [] {
            ElementRef window = axWindow(5, {0, 0});
            axDeepest(window, {15, 15});
        },
    };
    for (const auto& operation : operations) sweepFailures(kChainScene, [&](int64_t) { operation(); });
    // Remembered answers hold references of their own, whichever read fails.
    sweepFailures(loopingScene(), [](int64_t) {
        ElementRef window = axWindow(5, {0, 0});
        axDeepest(window, {5, 5});
    });
}

}  // namespace
}  // namespace drovane
