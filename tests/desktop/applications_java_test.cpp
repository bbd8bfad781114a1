// A Java Swing application through the ATK bridge (tests/desktop/
// SwingFixture.java), below its window as well as at it: the tree's frames,
// the hit-test chain, presses on a button, a check box and a menu, axscroll
// on a scroll pane and raise, each checked against what the fixture logged
// or what the window manager names active. The JVM starts once for the
// whole program: it starts slowly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

Fixture& swing() {
    static Fixture started = startSwingFixture();
    return started;
}



json tree() { return parsed(runDrovane({"axtree", std::to_string(swing().appPid())}).out); }

// The tree once the bridge answers with the fixture's elements framed.
json framedTree() {
    json records;
    eventually(
        [&] {
            records = tree();
            const json press = recordOf(records, "AXButton", "Press me");
            return press.contains("x") && recordOf(records, "AXScrollArea", "scroll").contains("x");
        },
        20s);
    return records;
}

std::string at(std::string_view subcommand, Spot s) {
    return runDrovane({std::string(subcommand), std::to_string(swing().appPid()), wholeNumber(s.x), wholeNumber(s.y)}).out;
}

bool logged(std::string_view event, std::string_view widget, size_t from,
            const std::function<bool(const json&)>& also = [](const json&) { return true; }) {
    return waitForEvent(
               swing(),
               [&](const json& e) { return e.value("event", "") == event && e.value("widget", "") == widget && also(e); },
               5s, from)
        .has_value();
}

class Java : public testing::Test {
protected:
    void SetUp() override {
        if (!javaInstalled()) GTEST_SKIP() << kJava << " or the ATK bridge is not installed";
        ASSERT_TRUE(swing().ready.is_object()) << "the Swing fixture did not start";
    }
};

// The window's frame is its X frame, away from the screen's origin, and the
// elements below it are placed on screen where the fixture put them.
TEST_F(Java, TreeAndChainsHoldTheFixturesFrames) {
    const json records = framedTree();
    const json frame = swing().window(0)["frame"];
    ASSERT_NE(frame.value("x", 0), 0);
    const json window = recordOf(records, "AXWindow", "Drovane Java Fixture");
    ASSERT_TRUE(window.is_object()) << records.dump();
    for (const char* key : {"x", "y", "width", "height"}) EXPECT_EQ(window.value(key, -1.0), frame.value(key, 0.0)) << key;

    struct Case {
        std::string_view role;
        std::string_view label;
    };
    const Case cases[] = {{"AXButton", "Press me"}, {"AXCheckBox", "Check me"}, {"AXMenu", "File"},
                          {"AXTextField", "field"}, {"AXScrollArea", "scroll"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label));
        const json record = recordOf(records, c.role, c.label);
        ASSERT_TRUE(record.contains("x")) << "no framed element";
        const Spot centre = centreOf(record);
        EXPECT_TRUE(frameContains(window, centre));
        const json chain = parsed(at("axprobe", centre));
        ASSERT_TRUE(chain.is_array() && !chain.empty()) << chain.dump();
        bool found = false;
        for (const json& link : chain) {
            found = found || (link.value("role", "") == c.role && link.value("label", "") == c.label);
            if (link.value("role", "") != "AXApplication" && link.contains("x")) {
                EXPECT_TRUE(frameContains(link, centre)) << link.dump();
            }
        }
        EXPECT_TRUE(found) << chain.dump();
        EXPECT_EQ(chain.back().value("role", ""), "AXApplication");
    }
}

// Typed into the focused field, characters outside the keymap too (on a
// spare key: Java keeps no user time, so each gets the pause).
TEST_F(Java, TextReachesTheFocusedField) {
    framedTree();
    const std::string typed = "h\xC3\xA9llo w\xC3\xB6rld";  // héllo wörld
    const size_t from = readLog(swing()).size();
    EXPECT_EQ(runDrovane({}, commandLine({{"kind", "text"}, {"value", typed}, {"pid", swing().appPid()}})).out, "");
    EXPECT_TRUE(logged("text", "field", from, [&](const json& e) { return e.value("text", "") == typed; }))
        << eventsOf(swing(), "text", from).size() << " changes";
}

TEST_F(Java, AxClickPressesTheButtonAndTogglesTheCheckBox) {
    const json records = framedTree();
    size_t from = readLog(swing()).size();
    EXPECT_EQ(at("axclick", centreOf(recordOf(records, "AXButton", "Press me"))), "1\n");
    EXPECT_TRUE(logged("clicked", "press", from));

    const Spot check = centreOf(recordOf(records, "AXCheckBox", "Check me"));
    for (const bool checked : {true, false}) {
        from = readLog(swing()).size();
        EXPECT_EQ(at("axclick", check), "1\n");
        EXPECT_TRUE(logged("checked", "check", from, [&](const json& e) { return e.value("checked", !checked) == checked; }))
            << "checked " << checked;
    }
}

// The menu opens and its item is then in the tree; Escape closes it.
TEST_F(Java, AxClickOpensTheMenu) {
    const json records = framedTree();
    const size_t from = readLog(swing()).size();
    EXPECT_EQ(at("axclick", centreOf(recordOf(records, "AXMenu", "File"))), "1\n");
    EXPECT_TRUE(logged("menu-shown", "file-menu", from));
    EXPECT_TRUE(eventually([&] { return recordOf(tree(), "AXMenuItem", "Open").contains("x"); }));

    runDrovane({}, commandLine({{"kind", "key"}, {"name", "esc"}, {"pid", swing().appPid()}}));
    EXPECT_TRUE(logged("menu-hidden", "file-menu", from));
}

// Java's bridge answers a write of a scroll bar's value and drops it: axscroll
// says so, and the bar stays. The wheel scrolls a Swing pane, down for a
// negative amount, up for a positive one.
TEST_F(Java, AxScrollAnswersZeroWhereTheWheelScrolls) {
    const json records = framedTree();
    const Spot scroll = centreOf(recordOf(records, "AXScrollArea", "scroll"));
    const int32_t pid = swing().appPid();
    const auto command = [&](std::string_view kind, double wheel) {
        return commandLine({{"kind", kind}, {"pid", pid}, {"x", scroll.x}, {"y", scroll.y}, {"wheel", wheel}});
    };
    const auto values = [&](size_t from) {
        std::vector<double> found;
        for (const json& e : eventsOf(swing(), "scroll-value", from)) found.push_back(e["value"].get<double>());
        return found;
    };

    size_t from = readLog(swing()).size();
    EXPECT_EQ(runDrovane({}, command("axscroll", -300)).out, "0\n");
    // Three lines of wheel, each logged: what axscroll had moved would come
    // first, a tenth of the range down.
    EXPECT_EQ(runDrovane({}, command("scroll", -30)).out, "");
    ASSERT_TRUE(eventually([&] { return values(from).size() >= 3; })) << values(from).size();
    std::vector<double> down = values(from);
    const json first = eventsOf(swing(), "scroll-value", from).front();
    const double range = first["upper"].get<double>() - first["page_size"].get<double>();
    EXPECT_LT(down.front(), range * 0.1 - 1);
    for (size_t i = 1; i < down.size(); ++i) EXPECT_GT(down[i], down[i - 1]);

    from = readLog(swing()).size();
    EXPECT_EQ(runDrovane({}, command("scroll", 10)).out, "");
    ASSERT_TRUE(eventually([&] { return !values(from).empty(); }));
    EXPECT_LT(values(from).front(), down.back());
}

// Covered by another window, the Java window comes back with the origin
// the window list prints.
TEST_F(Java, RaiseWithTheWindowListsOriginActivatesIt) {
    const int32_t pid = swing().appPid();
    json mine;
    for (const json& w : parsed(runDrovane({"windows"}).out))
        if (w.value("pid", 0) == pid) mine = w;
    ASSERT_TRUE(mine.is_object()) << "the Java window is not listed";
    Fixture cover = startProgram("/usr/bin/xterm", {});
    ASSERT_TRUE(eventually([&] {
        const unsigned long active = activeWindow();
        return active != 0 && active != mine.value("id", 0UL);
    }, 10s));

    EXPECT_EQ(runDrovane({"raise", std::to_string(pid), wholeNumber(mine["x"]), wholeNumber(mine["y"])}).out, "1\n");
    EXPECT_TRUE(eventually([&] { return activeWindow() == mine.value("id", 0UL); }));
}

}  // namespace
}  // namespace drovane::desktop
