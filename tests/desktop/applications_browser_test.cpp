// Pressing, checking and scrolling through accessibility in the browsers
// people use (Chromium, Firefox) on a page of our own, checked against what
// the page did: it writes each event into its title, which the X window's
// title shows (read with wmctrl, not through accessibility), and its lines
// move up the screen (read through pyatspi).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

// Whether the page can be scrolled through accessibility: Chromium's page
// offers scroll actions; Firefox's has neither those nor a scroll bar.
enum class Scrolls : bool { no = false, yes = true };

struct Browser {
    std::string_view name;
    std::string program;  // the cases are skipped when it is not installed
    std::vector<std::string> args;
    Scrolls scrolls;
};

struct Places {
    std::string page = scratchPath("browser-page.html");
    std::string chromiumProfile = scratchPath("chromium");
    std::string firefoxProfile = scratchPath("firefox");
};

const Places& places() {
    static const Places named;
    return named;
}

std::vector<Browser> browsers() {
    const std::string page = "file://" + places().page;
    return {
        // Chromium turns its accessibility on with ACCESSIBILITY_ENABLED;
        // the flags keep it off this machine's closed network.
        {"Chromium",
         "/usr/bin/chromium",
         {"--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
          "--disable-component-update", "--disable-sync", "--force-renderer-accessibility",
          "--user-data-dir=" + places().chromiumProfile, page},
         Scrolls::yes},
        {"Firefox",
         "/usr/bin/firefox-esr",
         {"--no-remote", "-profile", places().firefoxProfile, page},
         Scrolls::no},
    };
}

bool installed(const Browser& b) { return access(b.program.c_str(), X_OK) == 0; }

// The browsers, started together once (they start slowly); each is stopped
// by pid when the program ends.
std::map<std::string_view, Fixture>& running() {
    static std::map<std::string_view, Fixture> started = [] {
        std::map<std::string_view, Fixture> made;
        std::ofstream page(places().page);
        page << "<!doctype html><html><head><title>start</title></head><body>\n"
                "<button onclick=\"document.title='pressed'\">Press</button>\n"
                "<input type=\"checkbox\" aria-label=\"agree\" "
                "onchange=\"document.title='agree '+this.checked\">\n";
        // Enough lines below for several pages to scroll.
        for (int line = 0; line < 200; ++line) page << "<p>Line " << line << "</p>\n";
        page << "</body></html>\n";
        page.close();
        std::filesystem::create_directories(places().chromiumProfile);
        std::filesystem::create_directories(places().firefoxProfile);
        for (const Browser& b : browsers()) {
            if (!installed(b)) continue;
            std::vector<std::string> args = {"ACCESSIBILITY_ENABLED=1", "GNOME_ACCESSIBILITY=1", b.program};
            args.insert(args.end(), b.args.begin(), b.args.end());
            made.emplace(b.name, startProgram("/usr/bin/env", args));
        }
        return made;
    }();
    return started;
}

// The titles of the process's X windows, as wmctrl lists them.
std::string titlesOf(int32_t pid) {
    return shellOutput("wmctrl -lp | awk '$3 == " + std::to_string(pid) + "'");
}

// The record of `role` and `label` once it is laid out and pressable: a
// page that is still loading shows its elements without either.
json pressableRecordOf(const json& tree, std::string_view role, std::string_view label) {
    if (!tree.is_array()) return json();
    for (const json& r : tree) {
        if (r.value("role", "") != role || r.value("label", "") != label || !r.contains("x")) continue;
        const json actions = r.value("actions", json::array());
        if (std::find(actions.begin(), actions.end(), "AXPress") != actions.end()) return r;
    }
    return json();
}

// The top edge on the screen of the page's element `name`, as the browser
// holds it (read through pyatspi); null when it cannot be read.
json topOf(int32_t pid, const std::string& name) {
    const json found = parsed(
        shellOutput("/usr/bin/python3 " + sourceDir() + "/states_of.py " + std::to_string(pid) + " '" + name + "'"));
    return found.is_array() && !found.empty() ? found[0].value("y", json()) : json();
}

class Browsers : public ::testing::TestWithParam<Browser> {};

TEST_P(Browsers, PressCheckAndScrollReachThePage) {
    const Browser& b = GetParam();
    if (!installed(b)) GTEST_SKIP() << b.program << " is not installed";
    const int32_t pid = running().at(b.name).pid;
    json tree;
    // Until the page is laid out: both shown, in the same place twice running.
    json placed;
    ASSERT_TRUE(eventually(
        [&] {
            tree = parsed(runDrovane({"axtree", std::to_string(pid)}).out);
            const json now = json::array(
                {pressableRecordOf(tree, "AXButton", "Press"), pressableRecordOf(tree, "AXCheckBox", "agree")});
            const bool same = now == placed;
            placed = now;
            return same && now[0].is_object() && now[1].is_object();
        },
        90s))
        << b.name << ": the page never showed in the tree";
    // The page is a web area, as on macOS: the largest one (Chromium keeps
    // empty ones for its own pop-ups).
    json page;
    const auto area = [](const json& r) { return r.value("width", 0.0) * r.value("height", 0.0); };
    for (const json& r : tree)
        if (r.value("role", "") == "AXWebArea" && area(r) > (page.is_object() ? area(page) : 0.0)) page = r;
    ASSERT_TRUE(page.is_object()) << b.name;

    struct Step {
        std::string_view role;
        std::string_view label;
        std::string title;
    };
    const Step steps[] = {{"AXButton", "Press", "pressed"}, {"AXCheckBox", "agree", "agree true"}};
    for (const Step& step : steps) {
        const Spot at = centreOf(pressableRecordOf(tree, step.role, step.label));
        const std::string id = std::to_string(pid), x = wholeNumber(at.x), y = wholeNumber(at.y);
        const ProcessResult r = runDrovane({"axclick", id, x, y});
        EXPECT_EQ(r.out, "1\n") << b.name << " " << step.label << ", under it " << runDrovane({"axprobe", id, x, y}).out;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(eventually([&] { return titlesOf(pid).find(step.title) != std::string::npos; }, 5s))
            << b.name << " " << step.label << ": " << titlesOf(pid);
    }

    // A page down: the lines move up by most of the page's height. Chromium
    // updates where its lines are only while its window is drawn, so it is
    // brought to the front first (the browsers overlap).
    for (const json& w : parsed(runDrovane({"windows"}).out))
        if (w.value("pid", 0) == pid) {
            shellOutput("xdotool windowactivate --sync " + std::to_string(w.value("id", 0UL)) + " 2>/dev/null");
            break;
        }
    const Spot middle = centreOf(page);
    const json before = b.scrolls == Scrolls::yes ? topOf(pid, "Line 100") : json(0);
    ASSERT_TRUE(before.is_number()) << b.name;
    const std::string command =
        commandLine(json{{"kind", "axscroll"}, {"pid", pid}, {"x", middle.x}, {"y", middle.y}, {"wheel", -300}});
    if (b.scrolls == Scrolls::no) {
        const ProcessResult r = runDrovane({}, command);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "0\n") << b.name;
        return;
    }
    // Chromium runs the action when its renderer gets to it, which on a
    // loaded machine can be after a while: a page that never moves after a
    // few accepted scrolls fails.
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        const ProcessResult r = runDrovane({}, command);
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(r.out, "1\n") << b.name;
        moved = eventually([&] {
            const json after = topOf(pid, "Line 100");
            return after.is_number() && after.get<int>() < before.get<int>() - 200;
        }, 5s);
    }
    EXPECT_TRUE(moved) << b.name << ": Line 100 stayed at " << before;
}

INSTANTIATE_TEST_SUITE_P(Applications, Browsers, ::testing::ValuesIn(browsers()),
                         [](const ::testing::TestParamInfo<Browser>& param) {
                             std::string name;
                             for (const char c : param.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace drovane::desktop
