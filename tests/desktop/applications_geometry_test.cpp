// Window frames, raise and hit-tests in the applications people use (GTK 3,
// GTK 4, Qt 5, Qt 6, xterm), checked against what the desktop holds: the
// window the window manager names active after a raise, the X frame under
// a probed point.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <string>
#include <vector>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

struct Application {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    // Whether it answers on the accessibility bus: xterm has no bridge, and
    // Debian 12's Qt 6 does not register on this desktop's bus; their X
    // windows answer for them.
    bool accessible = true;
    // A tab of a stack switcher the application shows at start, by its name
    // without mnemonic underscores; empty where it has none.
    std::string tab;
};

// GTK 4.8 registers on the bus under Xvfb only with the cairo renderer; Qt
// 6.4 only when AT_SPI_BUS_ADDRESS is not set (it then asks the session bus
// for the address).
const std::vector<Application>& applications() {
    static const std::vector<Application> kApplications = {
        {"GTK 3", "/usr/bin/gtk3-widget-factory", {}, true, "Page 2"},
        {"GTK 4", "/usr/bin/env", {"GSK_RENDERER=cairo", "/usr/bin/gtk4-widget-factory"}, true, "Page 2"},
        {"Qt 5", "/usr/bin/featherpad", {}, true, ""},
        {"Qt 6", "/usr/bin/env", {"-u", "AT_SPI_BUS_ADDRESS", "/usr/bin/qt6ct"}, true, "Fonts"},
        {"xterm", "/usr/bin/xterm", {}, false, ""},
    };
    return kApplications;
}

std::string installedProgram(const Application& app) {
    return app.args.empty() ? app.program : app.args.back();
}

// The windows `drovane windows` lists for a process.
std::vector<json> windowsOf(int32_t pid) {
    std::vector<json> mine;
    const json all = parsed(runDrovane({"windows"}).out);
    if (!all.is_array()) return mine;
    for (const json& w : all)
        if (w.value("pid", 0) == pid) mine.push_back(w);
    return mine;
}

// The first window of the process once it is listed (and, for an accessible
// application, once its tree answers).
json firstWindow(const Fixture& app, bool accessible) {
    json window;
    eventually(
        [&] {
            const std::vector<json> mine = windowsOf(app.pid);
            if (mine.empty()) return false;
            if (accessible && parsed(runDrovane({"axtree", std::to_string(app.pid)}).out).empty())
                return false;
            window = mine.front();
            return true;
        },
        20s);
    return window;
}

// Moves the window away from the screen's origin, where every window starts
// and an origin proves little.
json movedWindow(const Fixture& app, const json& window, int x, int y) {
    shellOutput("wmctrl -i -r " + std::to_string(window.value("id", 0UL)) + " -e 0," + std::to_string(x) +
                "," + std::to_string(y) + ",-1,-1");
    json moved = window;
    eventually([&] {
        for (const json& w : windowsOf(app.pid)) {
            if (w.value("id", 0UL) != window.value("id", 0UL)) continue;
            moved = w;
            return w.value("x", 0.0) != 0 || w.value("y", 0.0) != 0;
        }
        return false;
    });
    return moved;
}

// The application's first window, once it answers, moved to (x, y); null
// when it did not come.
json placedWindow(const Fixture& app, const Application& a, int x, int y) {
    const json window = firstWindow(app, a.accessible);
    return window.is_null() ? window : movedWindow(app, window, x, y);
}

// One case per application of the table.
class Geometry : public testing::TestWithParam<size_t> {
protected:
    const Application& application() const { return applications()[GetParam()]; }
    void SetUp() override {
        if (access(installedProgram(application()).c_str(), X_OK) != 0)
            GTEST_SKIP() << installedProgram(application()) << " is not installed";
    }
};

TEST_P(Geometry, RaiseWithTheOriginTheWindowListPrintsActivatesThatWindow) {
    const Application& a = application();
    {
        const int placed = static_cast<int>(GetParam()) + 1;
        Fixture app = startProgram(a.program, a.args);
        const json window = placedWindow(app, a, 40 + 30 * placed, 30 + 20 * placed);
        ASSERT_FALSE(window.is_null()) << "no window";
        // Another window takes the focus first, so the raise has to move it.
        Fixture cover = startProgram("/usr/bin/xterm", {});
        const json coverWindow = firstWindow(cover, false);
        ASSERT_FALSE(coverWindow.is_null());
        eventually([&] { return activeWindow() == coverWindow.value("id", 0UL); });

        const ProcessResult r = runDrovane(
            {"raise", std::to_string(app.pid), wholeNumber(window.value("x", 0.0)), wholeNumber(window.value("y", 0.0))});
        EXPECT_EQ(r.out, "1\n");
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(eventually([&] { return activeWindow() == window.value("id", 0UL); }))
            << "active: " << activeWindow() << ", raised: " << window.dump();
    }
}

TEST_P(Geometry, AnAccessibleWindowsFrameIsItsXFrame) {
    const Application& a = application();
    {
        Fixture app = startProgram(a.program, a.args);
        const json window = placedWindow(app, a, 90, 70);
        ASSERT_FALSE(window.is_null()) << "no window";
        const json tree = parsed(runDrovane({"axtree", std::to_string(app.pid)}).out);
        // X windows stand in for the windows of an application without
        // accessibility for raise alone: it has no tree.
        if (!a.accessible) {
            EXPECT_EQ(tree, json::array());
            return;
        }
        ASSERT_TRUE(tree.is_array() && !tree.empty());
        const json& top = tree.front();
        EXPECT_EQ(top.value("x", -1.0), window.value("x", 0.0));
        EXPECT_EQ(top.value("y", -1.0), window.value("y", 0.0));
        EXPECT_EQ(top.value("width", -1.0), window.value("width", 0.0));
        EXPECT_EQ(top.value("height", -1.0), window.value("height", 0.0));

        // The chain at the window's corner (its decorations or margin, deep
        // chains under the middle outgrow the chain's length) holds that
        // window, with the same frame.
        const ProcessResult probe = runDrovane(
            {"axprobe", std::to_string(app.pid), wholeNumber(window.value("x", 0.0) + 2), wholeNumber(window.value("y", 0.0) + 2)});
        const json chain = parsed(probe.out);
        ASSERT_TRUE(chain.is_array()) << probe.out;
        json chainWindow;
        for (const json& record : chain)
            if (record.value("role", "") == "AXWindow") chainWindow = record;
        ASSERT_FALSE(chainWindow.is_null()) << probe.out;
        EXPECT_EQ(chainWindow.value("x", -1.0), window.value("x", 0.0));
        EXPECT_EQ(chainWindow.value("y", -1.0), window.value("y", 0.0));
    }
}

std::string withoutUnderscores(std::string text) {
    std::erase(text, '_');
    return text;
}

// Whether the element called `name` is the one chosen, as another client of
// the bus reads it: its states, or (Qt 6, whose tabs have no such state)
// the tab list named after its current tab.
bool chosen(int32_t pid, const std::string& name) {
    const json found =
        parsed(shellOutput("/usr/bin/python3 " + sourceDir() + "/states_of.py " + std::to_string(pid) + " '" + name + "'"));
    if (!found.is_array()) return false;
    for (const json& element : found) {
        if (element.value("role", "") == "page tab list") return true;
        for (const json& state : element.value("states", json::array()))
            if (state == "checked" || state == "selected") return true;
    }
    return false;
}

// A frame the tree gives must be where the element is on screen: a real
// pointer click at its centre selects the tab, whatever offset the toolkit
// reports its extents from (GTK 4: window-relative).
TEST_P(Geometry, APointerClickAtTheCentreOfATabsFrameSelectsThatTab) {
    const Application& a = application();
    if (a.tab.empty()) GTEST_SKIP() << "no tab to choose";
    Fixture app = startProgram(a.program, a.args);
    const json window = placedWindow(app, a, 110, 90);
    ASSERT_FALSE(window.is_null()) << "no window";
    ASSERT_FALSE(chosen(app.pid, a.tab)) << a.tab << " is chosen at start";

    json tab;
    const json tree = parsed(runDrovane({"axtree", std::to_string(app.pid)}).out);
    ASSERT_TRUE(tree.is_array());
    for (const json& record : tree)
        if (record.value("role", "") == "AXRadioButton" && withoutUnderscores(record.value("label", "")) == a.tab)
            tab = record;
    ASSERT_TRUE(tab.is_object() && tab.contains("x")) << "no framed " << a.tab << " in the tree";
    const Spot centre = centreOf(tab);

    // The hit-test finds the same element there.
    const json chain = parsed(runDrovane({"axprobe", std::to_string(app.pid), wholeNumber(centre.x), wholeNumber(centre.y)}).out);
    ASSERT_TRUE(chain.is_array() && !chain.empty());
    bool found = false;
    for (const json& record : chain)
        found = found || (record.value("role", "") == "AXRadioButton" && record.value("x", -1.0) == tab["x"] &&
                          record.value("y", -1.0) == tab["y"]);
    EXPECT_TRUE(found) << chain.dump();

    const ProcessResult r = runDrovane({}, commandLine({{"kind", "click"}, {"x", centre.x}, {"y", centre.y}}));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(eventually([&] { return chosen(app.pid, a.tab); })) << "clicked at " << tab.dump();
}

INSTANTIATE_TEST_SUITE_P(Applications, Geometry, testing::Range<size_t>(0, applications().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             std::string name;
                             for (char c : applications()[param.param].name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace drovane::desktop
