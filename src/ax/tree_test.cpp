// The tree dump: order, budget, depth limit and odd applications, against a
// walk one element at a time.
#include "ax/tree.h"

#include <deque>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ax/json_writer.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

class Tree : public ::testing::Test {
protected:
    void load(const std::string& scene) {
        std::string why;
        ASSERT_TRUE(sim::load(scene, &why)) << why;
        live_ = sim::liveReferences();
    }
    void loadJson(const ordered_json& scene) { load(scene.dump()); }
    std::string tree(int32_t pid, int64_t maxNodes = kDefaultMaxNodes) {
        std::string text = axTreeJson(pid, maxNodes);
        EXPECT_EQ(sim::liveReferences(), live_);
        return text;
    }
    int64_t live_ = 0;
};

// Three windows and a menu bar under the application; below them buttons,
// a text and a cell, deep enough for three levels.
constexpr const char* kOffice = R"({
  "apps": [{"pid": 42, "element": "app"}],
  "elements": {
    "app": {"attributes": {"AXRole": "AXApplication", "AXTitle": "Office",
            "AXChildren": [{"element": "w1"}, {"element": "w2"}, {"element": "w3"},
                           {"element": "bar"}]}},
    "w1": {"attributes": {"AXRole": "AXWindow", "AXTitle": "One",
           "AXPosition": {"point": [0, 25]}, "AXSize": {"size": [1512, 957]},
           "AXChildren": [{"element": "ok"}, {"element": "cancel"}]},
           "actions": {"AXRaise": 0}},
    "w2": {"attributes": {"AXRole": "AXWindow", "AXTitle": "", "AXDescription": "Two",
           "AXPosition": {"point": [10.5, -3]}, "AXSize": {"size": [-1, 0]},
           "AXChildren": [{"element": "text"}]}},
    "w3": {"attributes": {"AXRole": "AXWindow", "AXChildren": []}},
    "bar": {"attributes": {"AXRole": "AXMenuBar"}},
    "ok": {"attributes": {"AXRole": "AXButton", "AXTitle": "OK",
           "AXPosition": {"point": [10, 10]}, "AXSize": {"size": [80, 24]},
           "AXChildren": [{"element": "cell"}]},
           "actions": {"AXPress": 0, "AXShowMenu": 0}},
    "cancel": {"attributes": {"AXRole": "AXButton", "AXTitle": " "}},
    "text": {"attributes": {"AXRole": "AXStaticText", "AXValue": "hello"}},
    "cell": {"attributes": {"AXRole": "AXCell", "AXValue": 1, "AXFilename": "a.txt"}}
  }
})";

const char* const kOfficeRecords[] = {
    R"({"i":0,"role":"AXWindow","label":"One","actions":["AXRaise"],"x":0.0,"y":25.0,"width":1512.0,"height":957.0,"depth":1})",
    R"({"i":1,"role":"AXWindow","label":"Two","actions":[],"x":10.5,"y":-3.0,"width":-1.0,"height":0.0,"depth":1})",
    R"({"i":2,"role":"AXWindow","label":"","actions":[],"depth":1})",
    R"({"i":3,"role":"AXMenuBar","label":"","actions":[],"depth":1})",
    R"({"i":4,"role":"AXButton","label":"OK","actions":["AXPress","AXShowMenu"],"x":10.0,"y":10.0,"width":80.0,"height":24.0,"depth":2})",
    R"({"i":5,"role":"AXButton","label":" ","actions":[],"depth":2})",
    R"({"i":6,"role":"AXStaticText","label":"hello","actions":[],"depth":2})",
    R"({"i":7,"role":"AXCell","label":"a.txt","actions":[],"depth":3})",
};

std::string firstRecords(size_t count) {
    std::string out = "[";
    for (size_t k = 0; k < count && k < std::size(kOfficeRecords); ++k) {
        if (k > 0) out += ",";
        out += kOfficeRecords[k];
    }
    return out + "]";
}

TEST_F(Tree, BreadthFirstFromTheApplicationsChildren) {
    load(kOffice);
    EXPECT_EQ(tree(42), firstRecords(std::size(kOfficeRecords)));
}

TEST_F(Tree, BudgetCountsRecordsAndCanStopMidLevel) {
    load(kOffice);
    for (int64_t budget : {-5, 0, 1, 3, 4, 5, 6, 7, 8, 9, 1500}) {
        SCOPED_TRACE(budget);
        EXPECT_EQ(tree(42, budget), firstRecords(budget < 0 ? 0 : static_cast<size_t>(budget)));
    }
}

TEST_F(Tree, NoBudgetAsksNothing) {
    load(kOffice);
    sim::clearCounters();
    EXPECT_EQ(tree(42, 0), "[]");
    EXPECT_EQ(sim::queries(), 0);
}

TEST_F(Tree, UnreadableApplicationGivesEmptyArray) {
    const struct {
        const char* what;
        std::string scene;
        int32_t pid;
    } cases[] = {
        {"no such process", kOffice, 7},
        {"not trusted", std::string(kOffice).replace(1, 0, R"("trusted": false,)"), 42},
        {"empty desktop", "", 42},
        {"children not a list",
         R"({"apps": [{"pid": 1, "element": "a"}],
             "elements": {"a": {"attributes": {"AXChildren": {"element": "a"}}}}})", 1},
        {"a child that is not an element",
         R"({"apps": [{"pid": 1, "element": "a"}],
             "elements": {"a": {"attributes": {"AXChildren": [{"element": "b"}, "b"]}},
                          "b": {"attributes": {"AXRole": "AXWindow"}}}})", 1},
        {"children unreadable",
         R"({"apps": [{"pid": 1, "element": "a"}],
             "elements": {"a": {"errors": {"AXChildren": -25204}}}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene);
        EXPECT_EQ(tree(c.pid), "[]");
    }
}

// An element of each level down to `levels`, each the only child of the one
// above; the last one still has a child.
ordered_json chainScene(int levels) {
    ordered_json elements = ordered_json::object();
    elements["app"] = {{"attributes", {{"AXChildren", {{{"element", "e1"}}}}}}};
    for (int level = 1; level <= levels; ++level) {
        const std::string next = "e" + std::to_string(level + 1);
        elements["e" + std::to_string(level)] = {
            {"attributes",
             {{"AXRole", "L" + std::to_string(level)}, {"AXChildren", {{{"element", next}}}}}}};
    }
    elements["e" + std::to_string(levels + 1)] = {{"attributes", {{"AXRole", "last"}}}};
    return {{"apps", {{{"pid", 1}, {"element", "app"}}}}, {"elements", elements}};
}

TEST_F(Tree, Level18IsTheDeepestPrinted) {
    loadJson(chainScene(25));
    const json records = json::parse(tree(1));
    ASSERT_EQ(records.size(), 18u);
    for (size_t k = 0; k < records.size(); ++k) {
        EXPECT_EQ(records[k]["depth"], k + 1);
        EXPECT_EQ(records[k]["role"], "L" + std::to_string(k + 1));
    }
}

TEST_F(Tree, ElementThatContainsItselfStopsAtLevel18) {
    load(R"({"apps": [{"pid": 1, "element": "app"}],
             "elements": {"app": {"attributes": {"AXChildren": [{"element": "loop"}]}},
                          "loop": {"attributes": {"AXRole": "AXGroup",
                                   "AXChildren": [{"element": "loop"}]}}}})");
    const json records = json::parse(tree(1));
    ASSERT_EQ(records.size(), 18u);
    EXPECT_EQ(records.back()["depth"], 18);
}

TEST_F(Tree, ChildListsFarBeyondTheBudgetAreNotQueued) {
    // 1000 elements each reporting 100000 children: queueing them all would
    // take a hundred million pairs for 500 records.
    ordered_json many = ordered_json::array();
    for (int k = 0; k < 100000; ++k) many.push_back({{"element", "loop"}});
    ordered_json level1 = ordered_json::array();
    for (int k = 0; k < 1000; ++k) level1.push_back({{"element", "loop"}});
    loadJson(ordered_json{
        {"apps", {{{"pid", 1}, {"element", "app"}}}},
        {"elements",
         {{"app", {{"attributes", {{"AXChildren", level1}}}}},
          {"loop", {{"attributes", {{"AXRole", "AXGroup"}, {"AXChildren", many}}}}}}}});
    const json records = json::parse(tree(1));
    ASSERT_EQ(records.size(), 1500u);
    EXPECT_EQ(records[999]["depth"], 1);
    EXPECT_EQ(records[1000]["depth"], 2);
    EXPECT_EQ(records[1499]["depth"], 2);
}

TEST_F(Tree, WideLevelsStayInOrderAcrossBudgets) {
    // 40 windows of 40 children each: a level larger than the budget.
    ordered_json elements = ordered_json::object();
    ordered_json windows = ordered_json::array();
    for (int w = 0; w < 40; ++w) {
        ordered_json children = ordered_json::array();
        for (int c = 0; c < 40; ++c) {
            const std::string id = "c" + std::to_string(w) + "_" + std::to_string(c);
            children.push_back({{"element", id}});
            elements[id] = {{"attributes", {{"AXRole", "AXCell"}, {"AXTitle", id}}}};
        }
        const std::string id = "w" + std::to_string(w);
        windows.push_back({{"element", id}});
        elements[id] = {{"attributes", {{"AXTitle", id}, {"AXChildren", children}}}};
    }
    elements["app"] = {{"attributes", {{"AXChildren", windows}}}};
    loadJson(ordered_json{{"apps", {{{"pid", 1}, {"element", "app"}}}}, {"elements", elements}});

    for (int64_t budget : {39, 40, 41, 1500, 1640, 5000}) {
        SCOPED_TRACE(budget);
        const json records = json::parse(tree(1, budget));
        ASSERT_EQ(records.size(), std::min<int64_t>(budget, 1640));
        for (size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k]["i"], k);
            const std::string expected =
                k < 40 ? "w" + std::to_string(k)
                       : "c" + std::to_string((k - 40) / 40) + "_" + std::to_string((k - 40) % 40);
            ASSERT_EQ(records[k]["label"], expected);
            ASSERT_EQ(records[k]["depth"], k < 40 ? 1 : 2);
        }
    }
}

// The walk as its definition reads: one pair at a time, one reader per
// property.
std::string oneAtATime(int32_t pid, int64_t maxNodes) {
    std::vector<NodeRecord> out;
    std::deque<std::pair<ElementRef, int>> queue;
    queue.emplace_back(platform::axApplication(pid), 0);
    while (!queue.empty() && static_cast<int64_t>(out.size()) < maxNodes) {
        auto [element, level] = std::move(queue.front());
        queue.pop_front();
        if (level >= 1) {
            out.push_back({.i = static_cast<int64_t>(out.size()),
                           .role = axString(element, "AXRole"),
                           .label = axLabel(element),
                           .actions = axActions(element),
                           .frame = axFrame(element),
                           .depth = level});
            if (level > kExpansionLimit) continue;
        }
        for (ElementRef& child : axChildren(element)) queue.emplace_back(std::move(child), level + 1);
    }
    return writeNodes(out).value_or("[]");
}

// A random tree whose elements exercise every way a read can go wrong.
ordered_json randomScene(uint32_t seed, int count) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    std::vector<ordered_json> children(static_cast<size_t>(count) + 1, ordered_json::array());
    for (int e = 1; e <= count; ++e) {
        // Parents come before their children, so everything hangs from the
        // application (index 0); now and then an element is listed twice.
        const int parent = e < 4 ? 0 : pick(e);
        children[static_cast<size_t>(parent)].push_back({{"element", "e" + std::to_string(e)}});
        if (pick(40) == 0) children[static_cast<size_t>(parent)].push_back({{"element", "e1"}});
    }
    const ordered_json strings[] = {"", " ", "label", 1, true, nullptr, ordered_json::array()};
    const ordered_json geometry[] = {ordered_json{{"point", {1.5, 2}}},
                                     ordered_json{{"size", {3, -4}}}, ordered_json{{"boxed", "range"}},
                                     "text", nullptr};
    ordered_json elements = ordered_json::object();
    for (int e = 0; e <= count; ++e) {
        ordered_json attributes = ordered_json::object();
        ordered_json errors = ordered_json::object();
        for (const char* name : {"AXRole", "AXTitle", "AXDescription", "AXValue", "AXFilename"}) {
            const int choice = pick(10);
            if (choice < 7) attributes[name] = strings[choice];
            else if (choice == 7) errors[name] = -25204;
        }
        for (const char* name : {"AXPosition", "AXSize"}) {
            const int choice = pick(7);
            if (choice < 5) attributes[name] = geometry[choice];
            else if (choice == 5) errors[name] = -25205;
        }
        ordered_json list = children[static_cast<size_t>(e)];
        if (pick(25) == 0) list.push_back("not an element");
        if (pick(25) == 0) errors["AXChildren"] = -25204;
        else attributes["AXChildren"] = list;
        ordered_json element = {{"attributes", attributes}};
        if (!errors.empty()) element["errors"] = errors;
        switch (pick(6)) {
            case 0: element["actionNamesError"] = -25204; break;
            case 1: element["actionNames"] = ordered_json::array({"AXPress", 3}); break;
            case 2: element["actionNames"] = "AXPress"; break;
            default: element["actions"] = {{"AXPress", 0}, {"AXShowMenu", 0}};
        }
        elements[e == 0 ? "app" : "e" + std::to_string(e)] = element;
    }
    return {{"apps", {{{"pid", 5}, {"element", "app"}}}}, {"elements", elements}};
}

TEST_F(Tree, SameAsReadingOneElementAtATime) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        loadJson(randomScene(seed, 300));
        for (int64_t budget : {1, 2, 17, 100, 1500}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " budget " << budget);
            const std::string expected = oneAtATime(5, budget);
            EXPECT_EQ(tree(5, budget), expected);
        }
    }
    loadJson(chainScene(30));
    EXPECT_EQ(tree(1), oneAtATime(1, kDefaultMaxNodes));
}

}  // namespace
}  // namespace drovane
