// The press, open and menu actions over simulated chains: which element of
// the chain acts, what is selected, and what is left alone.
#include "ax/actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ax/sim_test_support.h"
#include "platform/sim/sim.h"

namespace drovane {
namespace {

using Record = std::vector<std::string>;

using simtest::load;
using simtest::sweepFailures;

std::string act(const char* element, const char* action, int result) {
    return std::string(R"({"op":"action","element":")") + element + R"(","action":")" + action +
           R"(","result":)" + std::to_string(result) + "}";
}

std::string select(const char* element, int result) {
    return std::string(R"({"op":"write","element":")") + element +
           R"(","attribute":"AXSelected","value":true,"result":)" + std::to_string(result) + "}";
}

// One element of the chain: its role and any further keys of its description
// (actions, actionNames, writable, errors).
struct El {
    const char* role;
    const char* extra = "";
};

// Process 3 hit-tests anywhere in (0, 0, 100, 100) to "cell", whose parents
// are "row", "table" and the application element.
std::string chainScene(El cell, El row, El table) {
    auto element = [](const char* id, const El& el, const char* parent) {
        std::string out = std::string("\"") + id + R"(": {"attributes": {"AXRole": ")" + el.role +
                          R"(", "AXParent": {"element": ")" + parent + "\"}}";
        if (*el.extra) out += std::string(", ") + el.extra;
        return out + "}";
    };
    return R"({"apps": [{"pid": 3, "element": "app",
                         "hitTest": [{"rect": [0, 0, 100, 100], "element": "cell"}]}],
               "elements": {"app": {"attributes": {"AXRole": "AXApplication"}}, )" +
           element("cell", cell, "row") + ", " + element("row", row, "table") + ", " +
           element("table", table, "app") + "}}";
}

using PointAction = bool (*)(int32_t, Point, std::optional<Point>);

struct Case {
    const char* what;
    PointAction operation;
    El cell, row, table;
    bool result;
    Record record;
};

const El kPlain{"AXGroup"};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        // axClick
        {"click presses the hit element", axClick, {"AXButton", R"("actions": {"AXPress": 0})"},
         kPlain, kPlain, true, {act("cell", "AXPress", 0)}},
        {"click presses the parent, selecting nothing", axClick,
         {"AXCell", R"("writable": {"AXSelected": 0})"}, {"AXButton", R"("actions": {"AXPress": 0})"},
         kPlain, true, {act("row", "AXPress", 0)}},
        {"refused press passes on", axClick, {"AXButton", R"("actions": {"AXPress": -25200})"},
         {"AXGroup", R"("actions": {"AXPress": 0})"}, kPlain, true,
         {act("cell", "AXPress", -25200), act("row", "AXPress", 0)}},
        {"refusing cell lets its row be selected", axClick, {"AXCell"},
         {"AXRow", R"("writable": {"AXSelected": 0})"}, {"AXTable", R"("actions": {"AXPick": 0})"},
         true, {select("cell", -25200), select("row", 0)}},
        {"row opened after it was selected", axClick, {"AXStaticText"},
         {"AXRow", R"("writable": {"AXSelected": 0}, "actions": {"AXOpen": 0})"}, kPlain, true,
         {select("row", 0), act("row", "AXOpen", 0)}},
        {"open alone is enough", axClick, {"AXCell", R"("actions": {"AXOpen": 0})"}, kPlain,
         {"AXTable", R"("actions": {"AXPick": 0})"}, true,
         {select("cell", -25200), act("cell", "AXOpen", 0)}},
        {"click opens only rows and cells", axClick,
         {"AXStaticText", R"("actions": {"AXOpen": 0})"}, kPlain, kPlain, false, {}},
        {"pick as the last resort", axClick, {"AXImage"}, kPlain,
         {"AXGroup", R"("actions": {"AXPick": 0})"}, true, {act("table", "AXPick", 0)}},
        {"refused pick", axClick, {"AXImage", R"("actions": {"AXPick": -25200})"}, kPlain, kPlain,
         false, {act("cell", "AXPick", -25200)}},
        {"an unlisted action is never performed", axClick,
         {"AXButton", R"("actions": {"AXPress": 0}, "actionNames": ["AXShowMenu"])"}, kPlain,
         kPlain, false, {}},
        {"a non-string action name hides them all", axClick,
         {"AXButton", R"("actions": {"AXPress": 0}, "actionNames": ["AXPress", 1])"}, kPlain,
         kPlain, false, {}},
        {"Row anywhere in the role", axClick, {"AXRowHeaderThing", R"("writable": {"AXSelected": 0})"},
         kPlain, kPlain, true, {select("cell", 0)}},
        {"row in lower case is no row", axClick, {"AXArrow", R"("writable": {"AXSelected": 0})"},
         {"AXcell", R"("writable": {"AXSelected": 0})"}, kPlain, false, {}},
        {"unreadable role is no row", axClick,
         {"AXRow", R"("writable": {"AXSelected": 0}, "errors": {"AXRole": -25204})"}, kPlain,
         kPlain, false, {}},

        // axDoubleClick
        {"double selects, then opens any element", axDoubleClick,
         {"AXStaticText", R"("actions": {"AXOpen": 0})"}, {"AXRow", R"("writable": {"AXSelected": 0})"},
         kPlain, true, {select("row", 0), act("cell", "AXOpen", 0)}},
        {"double prefers open over press", axDoubleClick,
         {"AXButton", R"("actions": {"AXPress": 0, "AXOpen": 0})"}, kPlain, kPlain, true,
         {act("cell", "AXOpen", 0)}},
        {"double falls back to press, then confirm", axDoubleClick,
         {"AXButton", R"("actions": {"AXConfirm": 0})"}, {"AXGroup", R"("actions": {"AXPress": -25200})"},
         kPlain, true, {act("row", "AXPress", -25200), act("cell", "AXConfirm", 0)}},
        {"double keeps the selection when nothing opens", axDoubleClick, kPlain,
         {"AXRow", R"("writable": {"AXSelected": 0})"}, kPlain, false, {select("row", 0)}},

        // axShowMenu
        {"menu after selecting the row", axShowMenu, {"AXCell", R"("actions": {"AXShowMenu": 0})"},
         {"AXRow", R"("writable": {"AXSelected": 0})"}, kPlain, true,
         {select("cell", -25200), select("row", 0), act("cell", "AXShowMenu", 0)}},
        {"no menu, row still selected", axShowMenu, kPlain,
         {"AXRow", R"("writable": {"AXSelected": 0})"}, kPlain, false, {select("row", 0)}},
        {"menu from an ancestor", axShowMenu, kPlain, kPlain,
         {"AXTable", R"("actions": {"AXShowMenu": 0})"}, true, {act("table", "AXShowMenu", 0)}},
    };
    return all;
}

TEST(PointActions, Cases) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        load(chainScene(c.cell, c.row, c.table));
        const int64_t before = sim::liveReferences();
        EXPECT_EQ(c.operation(3, {50, 50}, std::nullopt), c.result);
        EXPECT_EQ(sim::record(), c.record);
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(PointActions, NothingHitDoesNothing) {
    const std::string scene =
        chainScene({"AXRow", R"("actions": {"AXPress": 0, "AXOpen": 0, "AXPick": 0, "AXShowMenu": 0},
                            "writable": {"AXSelected": 0})"},
                   kPlain, kPlain);
    for (PointAction operation : {axClick, axDoubleClick, axShowMenu}) {
        load(scene);
        const int64_t before = sim::liveReferences();
        EXPECT_FALSE(operation(3, {500, 500}, std::nullopt));
        EXPECT_TRUE(sim::record().empty());
        EXPECT_EQ(sim::liveReferences(), before);
    }
}

TEST(PointActions, WindowOriginPicksTheWindowSearch) {
    // The platform hit-test would answer "other"; the named window's tree has "btn".
    load(R"({"apps": [{"pid": 3, "element": "app", "hitTest": [{"rect": [0, 0, 100, 100], "element": "other"}]}],
             "elements": {
               "app": {"attributes": {"AXWindows": [{"element": "win"}]}},
               "win": {"attributes": {"AXPosition": {"point": [0, 0]}, "AXSize": {"size": [100, 100]},
                                      "AXChildren": [{"element": "btn"}], "AXParent": {"element": "app"}}},
               "btn": {"attributes": {"AXPosition": {"point": [40, 40]}, "AXSize": {"size": [20, 20]},
                                      "AXParent": {"element": "win"}}, "actions": {"AXPress": 0}},
               "other": {"actions": {"AXPress": 0}}}})");
    EXPECT_TRUE(axClick(3, {50, 50}, windowOrigin(1, 1)));
    EXPECT_TRUE(axClick(3, {50, 50}, windowOrigin(std::nullopt, 1)));
    EXPECT_EQ(sim::record(), (Record{act("btn", "AXPress", 0), act("other", "AXPress", 0)}));
}

TEST(Perform, EmptyListAndChainLength) {
    // e1 .. e9, each the parent of the one before; only e9 can be pressed.
    std::string elements = R"("app": {})";
    for (int i = 1; i <= 9; ++i) {
        elements += ", \"e" + std::to_string(i) + "\": {\"attributes\": {\"AXParent\": {\"element\": \"" +
                    (i == 9 ? std::string("app") : "e" + std::to_string(i + 1)) + "\"}}" +
                    (i == 9 ? R"(, "actions": {"AXPress": 0, "AXPick": 0})" : "") + "}";
    }
    load(R"({"apps": [{"pid": 3, "element": "app", "hitTest": [{"rect": [0, 0, 10, 10], "element": "e1"}]}],
             "elements": {)" + elements + "}}");
    EXPECT_FALSE(axPerform({}, "AXPress"));
    EXPECT_FALSE(axSelectRow({}));
    EXPECT_FALSE(axClick(3, {5, 5}, std::nullopt));
    EXPECT_TRUE(sim::record().empty());
    const Chain nine = axChainAt(3, {5, 5}, std::nullopt, 9);
    EXPECT_TRUE(axPerform(nine, "AXPress"));
}

TEST(PointActions, FailureSweep) {
    const std::string scene = chainScene(
        {"AXCell", R"("actions": {"AXPress": -25200, "AXShowMenu": -25200}, "writable": {"AXSelected": -25200})"},
        {"AXRow", R"("actions": {"AXOpen": -25200, "AXConfirm": 0}, "writable": {"AXSelected": 0})"},
        {"AXTable", R"("actions": {"AXPick": 0, "AXShowMenu": 0})"});
    for (PointAction operation : {axClick, axDoubleClick, axShowMenu})
        sweepFailures(scene, [operation](int64_t) { operation(3, {50, 50}, std::nullopt); });
}

}  // namespace
}  // namespace drovane
