// The accessibility side of the Linux backend on a real desktop, through the
// drovane binary: tree dumps checked record for record against a pyatspi
// walk of the same fields, hit-tests, actions, scrolling and text entry
// checked against what the fixture applications logged, and the faults of
// an application that stops or goes away.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

constexpr std::string_view kHitTestFailed = R"({"ok":false,"error":"hit-test failed"})";

// What a pyatspi walk of the same fields reads (tests/desktop/axtree_oracle.py).
json oracleTree(int32_t pid) {
    return parsed(shellOutput("/usr/bin/python3 " + sourceDir() + "/axtree_oracle.py " + std::to_string(pid)));
}

json drovaneTree(int32_t pid) {
    const ProcessResult r = runDrovane({"axtree", std::to_string(pid)});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    return parsed(r.out);
}

ProcessResult drovaneAt(std::string_view subcommand, int32_t pid, Spot s) {
    return runDrovane({std::string(subcommand), std::to_string(pid), wholeNumber(s.x), wholeNumber(s.y)});
}

// One protocol command per line; the replies, one per line.
std::vector<std::string> loop(const std::vector<json>& commands) {
    std::string input;
    for (const json& c : commands) input += commandLine(c);
    const ProcessResult r = runDrovane({}, input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < r.out.size()) {
        const size_t end = r.out.find('\n', start);
        lines.push_back(r.out.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST(AxTree, GtkFixtureRecordsAreThoseOfAPyatspiWalk) {
    Fixture gtk = startGtkFixture();
    ASSERT_GT(gtk.pid, 0);
    const json ours = drovaneTree(gtk.appPid());
    ASSERT_TRUE(ours.is_array());
    EXPECT_EQ(ours, oracleTree(gtk.appPid()));

    // And what the toolkit placed where the fixture says it did.
    const json first = ours.at(0);
    EXPECT_EQ(first.value("depth", 0), 1);
    const json windowOne = recordOf(ours, "AXWindow", "Drovane Fixture");
    ASSERT_TRUE(windowOne.is_object());
    const json frame = gtk.window(0)["frame"];
    EXPECT_EQ(windowOne["x"], frame["x"].get<double>());
    EXPECT_EQ(windowOne["width"], frame["width"].get<double>());
    EXPECT_EQ(windowOne["actions"], json::array({"AXRaise"}));
    const json alpha = recordOf(ours, "AXButton", "Alpha");
    ASSERT_TRUE(alpha.is_object());
    EXPECT_EQ(alpha["actions"], json::array({"AXPress"}));
    EXPECT_TRUE(frameContains(windowOne, centreOf(alpha)));
    EXPECT_GE(alpha.value("depth", 0), 3);
    EXPECT_TRUE(recordOf(ours, "AXCell", "Row 3").is_object());
    EXPECT_TRUE(recordOf(ours, "AXTextField", "entry").is_object());
    EXPECT_TRUE(recordOf(ours, "AXScrollArea", "scroll").is_object());
}

// Applications whose trees hold what the fixtures do not: many widgets, a
// window with a header bar whose children's indices disagree with its order.
TEST(AxTree, ApplicationRecordsAreThoseOfAPyatspiWalk) {
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        size_t records;  // at least, once laid out
    };
    const Case cases[] = {
        {"GTK 3 widget factory", "/usr/bin/gtk3-widget-factory", {}, 100},
        {"GTK 3 header bar", "/usr/bin/python3", {sourceDir() + "/header_bar.py"}, 20},
    };
    for (const Case& c : cases) {
        if (access(c.program.c_str(), X_OK) != 0) {
            ADD_FAILURE() << "no " << c.program;
            continue;
        }
        Fixture app = startProgram(c.program, c.args);
        ASSERT_GT(app.pid, 0) << c.what;
        // Registered with the registry and laid out: two walks agree.
        json ours;
        json oracle;
        ASSERT_TRUE(eventually(
            [&] {
                oracle = oracleTree(app.pid);
                return oracle.is_array() && oracle.size() > c.records;
            },
            20s))
            << c.what;
        EXPECT_TRUE(eventually(
            [&] {
                oracle = oracleTree(app.pid);
                ours = drovaneTree(app.pid);
                return ours == oracle;
            },
            10s))
            << c.what << "\ndrovane: " << ours.dump() << "\npyatspi: " << oracle.dump();
    }
}

TEST(AxTree, QtFixtureRecordsAreThoseOfAPyatspiWalk) {
    Fixture qt = startQtFixture();
    ASSERT_GT(qt.pid, 0);
    const json ours = drovaneTree(qt.appPid());
    EXPECT_EQ(ours, oracleTree(qt.appPid()));
    const json press = recordOf(ours, "AXButton", "Press me");
    ASSERT_TRUE(press.is_object());
    EXPECT_NE(std::find(press["actions"].begin(), press["actions"].end(), "AXPress"), press["actions"].end());
}

TEST(AxProbe, ChainsUnderPoints) {
    Fixture gtk = startGtkFixture();
    ASSERT_GT(gtk.pid, 0);
    const json tree = drovaneTree(gtk.appPid());
    const json client = gtk.window(0);
    struct Case {
        const char* what;
        Spot at;
        std::string_view role;
        std::string_view label;
    };
    const Case cases[] = {
        {"a button", centreOf(recordOf(tree, "AXButton", "Alpha")), "AXButton", "Alpha"},
        {"an entry", centreOf(recordOf(tree, "AXTextField", "entry")), "AXTextField", "entry"},
        {"a row", centreOf(recordOf(tree, "AXCell", "Row 3")), "AXCell", "Row 3"},
        {"empty space", Spot{client["x"].get<double>() + 100, client["y"].get<double>() + 450}, "AXGroup", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = drovaneAt("axprobe", gtk.appPid(), c.at);
        EXPECT_EQ(r.err, "");
        const json chain = parsed(r.out);
        ASSERT_TRUE(chain.is_array() && !chain.empty()) << r.out;
        EXPECT_EQ(chain[0].value("role", ""), c.role);
        EXPECT_EQ(chain[0].value("label", ""), c.label);
        // Innermost first, every frame around the point, up to the application.
        for (const json& link : chain) {
            if (link.value("role", "") == "AXApplication") continue;
            EXPECT_TRUE(frameContains(link, c.at)) << link.dump();
        }
        EXPECT_EQ(chain.back().value("role", ""), "AXApplication");
    }
    // Outside every window of the application.
    const ProcessResult outside = drovaneAt("axprobe", gtk.appPid(), Spot{20, 20});
    EXPECT_EQ(outside.out, std::string(kHitTestFailed) + "\n");
}

TEST(AxActions, ClickDoubleClickAndMenu) {
    Fixture gtk = startGtkFixture();
    ASSERT_GT(gtk.pid, 0);
    const json tree = drovaneTree(gtk.appPid());
    const int32_t pid = gtk.appPid();

    size_t from = readLog(gtk).size();
    EXPECT_EQ(drovaneAt("axclick", pid, centreOf(recordOf(tree, "AXButton", "Alpha"))).out, "1\n");
    EXPECT_TRUE(waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "clicked" && e.value("widget", "") == "alpha"; }, 5s, from));

    // A double click selects the row and opens it (row-activated).
    from = readLog(gtk).size();
    EXPECT_EQ(drovaneAt("axdouble", pid, centreOf(recordOf(tree, "AXCell", "Row 3"))).out, "1\n");
    EXPECT_TRUE(waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "row-activated" && e.value("row", "") == "Row 3"; }, 5s, from));
    const auto selected = waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "selection"; }, 5s, from);
    ASSERT_TRUE(selected);
    EXPECT_EQ((*selected)["rows"], json::array({"Row 3"}));

    // The menu: the row is selected alone, as a click would; GTK 3 offers
    // no menu action on its rows, so nothing accepts AXShowMenu.
    from = readLog(gtk).size();
    EXPECT_EQ(drovaneAt("axmenu", pid, centreOf(recordOf(tree, "AXCell", "Row 5"))).out, "0\n");
    const auto menuSelection = waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "selection" && e["rows"] == json::array({"Row 5"}); }, 5s, from);
    EXPECT_TRUE(menuSelection);

    // On a row of a multiple selection the menu keeps the selection, as a
    // right click does: it is meant for all of them.
    from = readLog(gtk).size();
    EXPECT_EQ(shellOutput("/usr/bin/python3 " + sourceDir() + "/select_rows.py " + std::to_string(pid) + " 'Row 6'"),
              "1\n");
    const json both = json::array({"Row 5", "Row 6"});
    ASSERT_TRUE(waitForEvent(gtk, [&](const json& e) { return e.value("event", "") == "selection" && e["rows"] == both; }, 5s, from));
    from = readLog(gtk).size();
    EXPECT_EQ(drovaneAt("axmenu", pid, centreOf(recordOf(tree, "AXCell", "Row 6"))).out, "0\n");
    std::this_thread::sleep_for(300ms);
    for (const json& e : eventsOf(gtk, "selection", from)) EXPECT_EQ(e["rows"], both);
}

TEST(AxScroll, MovesTheScrollAreasBar) {
    Fixture gtk = startGtkFixture();
    ASSERT_GT(gtk.pid, 0);
    const json tree = drovaneTree(gtk.appPid());
    const Spot scroll = centreOf(recordOf(tree, "AXScrollArea", "scroll"));
    const int32_t pid = gtk.appPid();
    const auto command = [&](double wheel) {
        return json{{"kind", "axscroll"}, {"pid", pid}, {"x", scroll.x}, {"y", scroll.y}, {"wheel", wheel}};
    };
    size_t from = readLog(gtk).size();
    EXPECT_EQ(loop({command(-300)}), std::vector<std::string>{"1"});
    const auto down = waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "scroll-value"; }, 5s, from);
    ASSERT_TRUE(down);
    // A tenth of the range: the bar runs from 0 to upper - page size.
    const double range = (*down)["upper"].get<double>() - (*down)["page_size"].get<double>();
    EXPECT_NEAR((*down)["value"].get<double>(), range * 0.1, 1);

    from = readLog(gtk).size();
    EXPECT_EQ(loop({command(150)}), std::vector<std::string>{"1"});
    const auto up = waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "scroll-value"; }, 5s, from);
    ASSERT_TRUE(up);
    EXPECT_NEAR((*up)["value"].get<double>(), range * 0.05, 1);
}

TEST(AxText, TypesAndErasesWholeCharacters) {
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_GT(gtk.pid, 0);
    const int32_t pid = gtk.appPid();
    // The entry has the focus from the start.
    const std::string typed = "Hi \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD e\xCC\x81";  // Hi 👍🏽 é (e + combining acute)
    const std::vector<std::string> replies = loop({
        json{{"kind", "axtext"}, {"pid", pid}, {"value", typed}},
        json{{"kind", "axbackspace"}, {"pid", pid}},
        json{{"kind", "axbackspace"}, {"pid", pid}},
        json{{"kind", "axbackspace"}, {"pid", pid}},
    });
    EXPECT_EQ(replies, (std::vector<std::string>{"1", "1", "1", "1"}));
    ASSERT_TRUE(eventually([&] { return eventsOf(gtk, "text").size() >= 4; }));
    const std::vector<json> texts = eventsOf(gtk, "text");
    const std::vector<std::string> expected = {typed, "Hi \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ",
                                               "Hi \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "Hi "};
    ASSERT_EQ(texts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texts[i].value("widget", ""), "entry");
        EXPECT_EQ(texts[i].value("text", ""), expected[i]) << i;
    }
}

TEST(AxQt, ClickPressesTheButton) {
    Fixture qt = startQtFixture();
    ASSERT_GT(qt.pid, 0);
    const json tree = drovaneTree(qt.appPid());
    const json press = recordOf(tree, "AXButton", "Press me");
    ASSERT_TRUE(press.is_object());
    EXPECT_EQ(drovaneAt("axclick", qt.appPid(), centreOf(press)).out, "1\n");
    EXPECT_TRUE(waitForEvent(qt, [](const json& e) { return e.value("event", "") == "clicked"; }));
}

// Without an X display to pair windows by, the hit-test takes the toolkit's
// own top levels: where two windows of one Qt process overlap, the active
// one, whichever child of the application it is.
TEST(AxQt, WhereTwoWindowsOverlapTheActiveOneIsHit) {
    Fixture qt = startProgram("/usr/bin/python3", {sourceDir() + "/qt_two_windows.py"});
    ASSERT_GT(qt.pid, 0);
    std::map<std::string, unsigned long> ids;
    ASSERT_TRUE(eventually([&] {
        for (const json& w : parsed(runDrovane({"windows"}).out))
            if (w.value("pid", 0) == qt.pid) ids[w.value("title", "")] = w.value("id", 0UL);
        return ids.size() == 2;
    }, 10s));
    // Inside both windows' client areas (One at 100,100, Two at 200,150,
    // each 300 by 200).
    const Spot overlap{300, 250};
    const Environment noDisplay = {{"DISPLAY", ""}};
    for (const std::string title : {"Two", "One", "Two"}) {
        SCOPED_TRACE(title);
        shellOutput("xdotool windowactivate " + std::to_string(ids[title]));
        // What the toolkit says is active, read as the hit-test reads it.
        ASSERT_TRUE(eventually([&] {
            const json states = parsed(shellOutput("/usr/bin/python3 " + sourceDir() + "/states_of.py " +
                                                   std::to_string(qt.pid) + " " + title));
            for (const json& s : states)
                if (s.value("role", "") == "frame")
                    return std::find(s["states"].begin(), s["states"].end(), "active") != s["states"].end();
            return false;
        }, 5s));
        const ProcessResult r = runProcess(
            drovaneBin(), {"axprobe", std::to_string(qt.pid), wholeNumber(overlap.x), wholeNumber(overlap.y)}, "", noDisplay);
        const json chain = parsed(r.out);
        ASSERT_TRUE(chain.is_array()) << r.out;
        EXPECT_TRUE(recordOf(chain, "AXWindow", title).is_object()) << r.out;
    }
}

// Whether a window of another process is kept above the fixture's while it
// raises its second window: the active window is then not the fixture's.
enum class Above : bool { no = false, yes = true };

TEST(Raise, BringsTheSecondWindowToTheFront) {
    for (const Above above : {Above::no, Above::yes}) {
        SCOPED_TRACE(above == Above::yes ? "a window kept above" : "nothing above");
        Fixture gtk = startGtkFixture();
        ASSERT_GT(gtk.pid, 0);
        std::optional<Fixture> layered;
        if (above == Above::yes) {
            layered.emplace(startProgram("/usr/bin/python3", {sourceDir() + "/layered_windows.py"}));
            ASSERT_TRUE(eventually([&] { return shellOutput("wmctrl -lp").find(" above") != std::string::npos; }, 10s));
        }
        const json two = gtk.window(1);
        const json frame = two["frame"];
        const ProcessResult r =
            runDrovane({"raise", std::to_string(gtk.appPid()), wholeNumber(frame["x"]), wholeNumber(frame["y"])});
        EXPECT_EQ(r.out, "1\n");
        const unsigned long xid = two["xid"].get<unsigned long>();
        EXPECT_TRUE(eventually([&] { return activeWindow() == xid; }, 3s));
        // And it stays there: nothing activates window one behind it.
        std::this_thread::sleep_for(300ms);
        const auto last = eventsOf(gtk, "focus-in");
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last.back().value("widget", ""), "window-two");
    }
}

// A process that keeps a window of its own above its others: raising its
// active plain window leaves that one active, rather than activating the
// process's topmost window (the one kept above).
TEST(Raise, TheActiveWindowOfAProcessStaysActive) {
    Fixture layered = startProgram("/usr/bin/python3", {sourceDir() + "/layered_windows.py"});
    ASSERT_GT(layered.pid, 0);
    json plain;
    ASSERT_TRUE(eventually([&] {
        for (const json& w : parsed(runDrovane({"windows"}).out))
            if (w.value("pid", 0) == layered.pid && w.value("title", "") == "plain") plain = w;
        return plain.is_object();
    }, 10s));
    const unsigned long xid = plain["id"].get<unsigned long>();
    shellOutput("xdotool windowactivate " + std::to_string(xid));
    ASSERT_TRUE(eventually([&] { return activeWindow() == xid; }, 3s));
    const ProcessResult r =
        runDrovane({"raise", std::to_string(layered.pid), wholeNumber(plain["x"]), wholeNumber(plain["y"])});
    EXPECT_EQ(r.out, "1\n");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(activeWindow(), xid);
}

TEST(Trusted, AnswersWhetherAccessibilityWorks) {
    // The session's switch is off here; an application that registered
    // shows the toolkits' accessibility on.
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_GT(gtk.pid, 0);
    EXPECT_EQ(runDrovane({"trusted"}).out, "1\n");
    // No accessibility bus where the environment points: untrusted, and the
    // queries fail at once, printing nothing but their answers.
    const std::string noBus = "AT_SPI_BUS_ADDRESS=unix:path=/nonexistent/bus " + drovaneBin();
    EXPECT_EQ(shellOutput(noBus + " trusted 2>&1"), "0\n");
    EXPECT_EQ(shellOutput(noBus + " axtree 1 2>&1"), "[]\n");
    EXPECT_EQ(shellOutput(noBus + " axclick 1 10 10 2>&1"), "0\n");
}

// A stopped application costs one call timeout (1 s) per command; the tool
// keeps answering, and the application answers again once resumed.
TEST(Faults, StoppedApplication) {
    Fixture gtk = startGtkFixture(Windows::one);
    Fixture qt = startQtFixture();
    ASSERT_GT(gtk.pid, 0);
    ASSERT_GT(qt.pid, 0);
    const json qtTree = drovaneTree(qt.appPid());
    const Spot press = centreOf(recordOf(qtTree, "AXButton", "Press me"));
    struct Resume {
        pid_t pid;
        ~Resume() { kill(pid, SIGCONT); }
    } resume{gtk.appPid()};
    // Stopped while the dump is under way (or just before it starts, on a
    // slow machine: the bound is the same).
    std::thread stop([&] {
        std::this_thread::sleep_for(20ms);
        kill(gtk.appPid(), SIGSTOP);
    });
    const ProcessResult tree = runDrovane({"axtree", std::to_string(gtk.appPid())}, {}, 10s);
    stop.join();
    EXPECT_FALSE(tree.timedOut);
    EXPECT_EQ(tree.exitStatus, 0);
    EXPECT_EQ(tree.err, "");
    EXPECT_TRUE(parsed(tree.out).is_array());

    ASSERT_EQ(kill(gtk.appPid(), SIGSTOP), 0);
    const ProcessResult stopped = runDrovane({"axtree", std::to_string(gtk.appPid())}, {}, 10s);
    EXPECT_FALSE(stopped.timedOut);
    EXPECT_EQ(stopped.err, "");
    EXPECT_TRUE(parsed(stopped.out).is_array());

    const std::vector<std::string> replies = loop({
        json{{"kind", "axtext"}, {"pid", gtk.appPid()}, {"value", "x"}},
        json{{"kind", "axclick"}, {"pid", gtk.appPid()}, {"x", 150}, {"y", 150}},
        json{{"kind", "axclick"}, {"pid", qt.appPid()}, {"x", press.x}, {"y", press.y}},
    });
    EXPECT_EQ(replies, (std::vector<std::string>{"0", "0", "1"}));

    kill(gtk.appPid(), SIGCONT);
    EXPECT_TRUE(eventually([&] { return drovaneTree(gtk.appPid()).size() > 10; }, 10s));
}

TEST(Faults, ApplicationQuitsMidCommand) {
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_GT(gtk.pid, 0);
    const int32_t pid = gtk.appPid();
    std::vector<json> commands;
    for (int i = 0; i < 40; ++i) commands.push_back(json{{"kind", "axclick"}, {"pid", pid}, {"x", 150 + i}, {"y", 150}});
    std::thread quit([&] {
        std::this_thread::sleep_for(100ms);
        kill(pid, SIGKILL);
    });
    const std::vector<std::string> replies = loop(commands);
    quit.join();
    // Every command answered, 1 or 0, in order.
    ASSERT_EQ(replies.size(), commands.size());
    for (const std::string& reply : replies) EXPECT_TRUE(reply == "0" || reply == "1") << reply;
    EXPECT_EQ(drovaneTree(pid), json::array());
}

}  // namespace
}  // namespace drovane::desktop
