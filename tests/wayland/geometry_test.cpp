// Frames and hit-tests on Wayland, where every toolkit reports its
// extents from its own window's corner: each frame drovane prints must be
// where the element is on screen, so a real pointer click at its centre
// hits it, for GTK 3, GTK 4 and Qt 5 alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "desktop_support.h"
#include "sway_tree.h"

namespace drovane::desktop {
namespace {

std::string withoutUnderscores(std::string text) {
    std::erase(text, '_');
    return text;
}

// The tree once its window is there with a frame: an application is on the
// bus before its window is on screen.
json treeOf(int32_t pid) {
    json tree;
    eventually([&] {
        tree = parsed(runDrovane({"axtree", std::to_string(pid)}).out);
        return tree.is_array() && !tree.empty() && tree.front().value("role", "") == "AXWindow" &&
               tree.front().contains("x");
    }, 20s);
    return tree;
}

json recordNamed(const json& tree, std::string_view role, std::string_view label) {
    for (const json& record : tree)
        if (record.value("role", "") == role && withoutUnderscores(record.value("label", "")) == label &&
            record.contains("x"))
            return record;
    return nullptr;
}

// The hit-test at the record's centre finds the element, or one inside it
// (GTK 4 answers with a tab's label), with the element in its chain.
void expectProbeFinds(int32_t pid, const json& record) {
    const Spot centre = centreOf(record);
    const json chain =
        parsed(runDrovane({"axprobe", std::to_string(pid), wholeNumber(centre.x), wholeNumber(centre.y)}).out);
    ASSERT_TRUE(chain.is_array() && !chain.empty());
    bool found = false;
    for (const json& link : chain)
        found = found || (link.value("role", "") == record.value("role", "") &&
                          link.value("x", -1.0) == record.value("x", -2.0) &&
                          link.value("y", -1.0) == record.value("y", -2.0));
    EXPECT_TRUE(found) << chain.dump().substr(0, 800);
    EXPECT_TRUE(frameContains(chain.front(), centre)) << chain.front().dump();
}

// The top level's frame is the one sway gives the window (title bar
// included), and the element lies inside the window's own area.
void expectFramesOnScreen(int32_t pid, const json& tree, const json& record) {
    const std::optional<SwayView> view = swayViewOf(pid);
    ASSERT_TRUE(view);
    const json& top = tree.front();
    EXPECT_EQ(top.value("role", ""), "AXWindow");
    EXPECT_EQ(top.value("x", -1.0), view->rect.value("x", 0.0));
    EXPECT_EQ(top.value("y", -1.0), view->rect.value("y", 0.0) - view->decoRect.value("height", 0.0));
    const Spot content = contentOrigin(*view);
    EXPECT_GE(record.value("x", -1.0), content.x);
    EXPECT_GE(record.value("y", -1.0), content.y);
    EXPECT_LE(record.value("x", 0.0) + record.value("width", 0.0),
              content.x + view->windowRect.value("width", 0.0));
    EXPECT_LE(record.value("y", 0.0) + record.value("height", 0.0),
              content.y + view->windowRect.value("height", 0.0));
}

bool chosen(int32_t pid, const std::string& name) {
    const json found = parsed(
        shellOutput("/usr/bin/python3 " + sourceDir() + "/states_of.py " + std::to_string(pid) + " '" + name + "'"));
    if (!found.is_array()) return false;
    for (const json& element : found)
        for (const json& state : element.value("states", json::array()))
            if (state == "checked" || state == "selected") return true;
    return false;
}

void click(Spot at) {
    const ProcessResult r = runDrovane({}, commandLine({{"kind", "click"}, {"x", at.x}, {"y", at.y}}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

struct Tabbed {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    // A tab that is not the chosen one at start.
    const char* tab;
};

class Tabs : public testing::TestWithParam<Tabbed> {};

TEST_P(Tabs, AClickAtTheCentreOfATabsFrameSelectsIt) {
    const Tabbed& t = GetParam();
    if (access(t.program, X_OK) != 0) GTEST_SKIP() << t.program << " is not installed";
    Fixture app = startProgram(t.program, t.args);
    const json tree = treeOf(app.pid);
    ASSERT_TRUE(tree.is_array() && !tree.empty()) << "no tree";
    const json tab = recordNamed(tree, "AXRadioButton", t.tab);
    ASSERT_TRUE(tab.is_object()) << "no framed tab " << t.tab;
    expectFramesOnScreen(app.pid, tree, tab);
    expectProbeFinds(app.pid, tab);
    ASSERT_FALSE(chosen(app.pid, t.tab));
    click(centreOf(tab));
    EXPECT_TRUE(eventually([&] { return chosen(app.pid, t.tab); })) << "clicked at " << tab.dump();
}

// GTK 3 with a header bar draws its own decorations and shadows inside its
// surface, which its extents start from: the shadow is taken off.
INSTANTIATE_TEST_SUITE_P(
    Toolkits, Tabs,
    testing::Values(Tabbed{"Gtk3", "/usr/bin/gtk3-widget-factory", {}, "Page 2"},
                    Tabbed{"Gtk4", "/usr/bin/gtk4-widget-factory", {}, "Page 2"},
                    Tabbed{"Gtk3HeaderBar", "/usr/bin/python3", {sourceDir() + "/header_bar.py"}, "Document 1"}),
    [](const testing::TestParamInfo<Tabbed>& p) { return std::string(p.param.name); });

// Chromium draws its own frame with shadows inside its surface, and none
// of its elements starts where its window geometry does except its frame
// view; the page's button is pressed by clicks just inside two opposite
// corners of its frame (a frame off by the shadow misses one of them), as
// the page's title (read from sway) counts.
TEST(Browser, ChromiumsPageButtonIsPressedByAClickInsideItsFrame) {
    if (access("/usr/bin/chromium", X_OK) != 0) GTEST_SKIP() << "chromium is not installed";
    const std::string page = scratchPath("page.html");
    std::ofstream(page) << "<!doctype html><html><head><title>start</title></head><body>\n"
                           "<button onclick=\"document.title='pressed '+(++window.n||(window.n=1))\">Press</button>\n"
                           "</body></html>\n";
    const std::string profile = scratchPath("chromium");
    Fixture browser = startProgram(
        "/usr/bin/env", {"ACCESSIBILITY_ENABLED=1", "/usr/bin/chromium", "--ozone-platform=wayland", "--no-sandbox",
                         "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--force-renderer-accessibility",
                         "--user-data-dir=" + profile, "file://" + page});
    json button;
    int32_t pid = 0;
    ASSERT_TRUE(eventually([&] {
        for (const SwayView& v : swayViews())
            if (v.title.find("Chromium") != std::string::npos) pid = static_cast<int32_t>(v.pid);
        if (pid == 0) return false;
        button = recordNamed(parsed(runDrovane({"axtree", std::to_string(pid)}).out), "AXButton", "Press");
        return button.is_object();
    }, 60s)) << "no framed Press button";
    expectProbeFinds(pid, button);
    const double x = button.value("x", 0.0);
    const double y = button.value("y", 0.0);
    click(Spot{x + 3, y + 3});
    click(Spot{x + button.value("width", 0.0) - 3, y + button.value("height", 0.0) - 3});
    EXPECT_TRUE(eventually([&] {
        const std::optional<SwayView> v = swayViewOf(pid);
        return v && v->title.rfind("pressed 2", 0) == 0;
    }, 10s)) << "clicked inside " << button.dump() << ", title " << swayViewOf(pid).value_or(SwayView{}).title;
}

TEST(Fixtures, AClickAndAnAccessibilityPressAtAButtonsCentreBothPressIt) {
    struct Case {
        const char* toolkit;
        Fixture (*start)();
        const char* label;
        const char* widget;
    };
    const Case cases[] = {
        {"GTK 3", [] { return startGtkFixture(Windows::one); }, "Alpha", "alpha"},
        {"Qt 5", startQtFixture, "Press me", "press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolkit);
        Fixture app = c.start();
        ASSERT_TRUE(app.ready.is_object());
        const json tree = treeOf(app.appPid());
        const json button = recordNamed(tree, "AXButton", c.label);
        ASSERT_TRUE(button.is_object()) << tree.dump().substr(0, 600);
        expectFramesOnScreen(app.appPid(), tree, button);
        expectProbeFinds(app.appPid(), button);
        const Spot centre = centreOf(button);
        auto pressed = [&](size_t from) {
            return waitForEvent(
                app, [&](const json& e) { return e.value("event", "") == "clicked" && e.value("widget", "") == c.widget; },
                5s, from);
        };
        size_t from = readLog(app).size();
        click(centre);
        EXPECT_TRUE(pressed(from)) << "pointer click";
        from = readLog(app).size();
        EXPECT_EQ(runDrovane({"axclick", std::to_string(app.appPid()), wholeNumber(centre.x), wholeNumber(centre.y)}).out,
                  "1\n");
        EXPECT_TRUE(pressed(from)) << "accessibility press";
    }
}

}  // namespace
}  // namespace drovane::desktop
