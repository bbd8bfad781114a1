// Synthetic input, the window list and activation on a real X desktop,
// through the drovane binary, checked against what the fixture application
// logged it received.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

#include "desktop_support.h"

namespace drovane::desktop {
namespace {

Spot at(const Fixture& f, Place p, size_t window = 0) {
    const json w = f.window(window);
    return Spot{w.value("x", 0.0) + p.x, w.value("y", 0.0) + p.y};
}


class Input : public ::testing::Test {
protected:
    void SetUp() override {
        app = startGtkFixture();
        ASSERT_TRUE(app.ready.is_object()) << "the fixture never got ready";
    }
    Fixture app;
};

TEST_F(Input, WindowListShowsBothFixtureWindowsFramedAsXReportsThem) {
    const ProcessResult r = runDrovane({"windows"});
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    const json windows = json::parse(r.out);
    ASSERT_TRUE(windows.is_array());
    for (size_t i = 0; i < 2; ++i) {
        const json mine = app.window(i);
        const json* found = nullptr;
        for (const json& w : windows)
            if (w.value("id", 0) == mine.value("xid", -1)) found = &w;
        ASSERT_NE(found, nullptr) << mine.dump();
        EXPECT_EQ(found->value("pid", 0), app.appPid());
        EXPECT_EQ(found->value("title", ""), mine.value("title", ""));
        EXPECT_EQ(found->value("owner", ""), "Drovane-fixture-gtk");
        EXPECT_EQ(found->value("layer", -1), 0);
        for (const char* key : {"x", "y", "width", "height"})
            EXPECT_EQ(found->value(key, -1.0), mine["frame"].value(key, -2.0)) << key;

        // The same frame as X itself tells: the client's place and size
        // grown by the window manager's frame extents.
        const std::string id = std::to_string(mine.value("xid", 0));
        const std::string info = shellOutput("xwininfo -id " + id);
        const std::string extents = shellOutput("xprop -id " + id + " _NET_FRAME_EXTENTS _NET_WM_PID");
        std::smatch m;
        int cx = 0, cy = 0, cw = 0, ch = 0, left = 0, right = 0, top = 0, bottom = 0, pid = 0;
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Absolute upper-left X:\s+(-?\d+))")));
        cx = std::stoi(m[1]);
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Absolute upper-left Y:\s+(-?\d+))")));
        cy = std::stoi(m[1]);
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Width:\s+(\d+))")));
        cw = std::stoi(m[1]);
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Height:\s+(\d+))")));
        ch = std::stoi(m[1]);
        ASSERT_TRUE(std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))")));
        left = std::stoi(m[1]);
        right = std::stoi(m[2]);
        top = std::stoi(m[3]);
        bottom = std::stoi(m[4]);
        ASSERT_TRUE(std::regex_search(extents, m, std::regex(R"(_NET_WM_PID\(CARDINAL\) = (\d+))")));
        pid = std::stoi(m[1]);
        EXPECT_EQ(found->value("x", 0.0), cx - left);
        EXPECT_EQ(found->value("y", 0.0), cy - top);
        EXPECT_EQ(found->value("width", 0.0), cw + left + right);
        EXPECT_EQ(found->value("height", 0.0), ch + top + bottom);
        EXPECT_EQ(found->value("pid", 0), pid);
    }
}

// Front to back, as the window manager stacks them.
TEST_F(Input, WindowListIsInStackingOrderFrontToBack) {
    const std::string stacking = shellOutput("xprop -root _NET_CLIENT_LIST_STACKING");
    std::vector<long> expected;
    const std::regex id(R"(0x[0-9a-f]+)");
    for (auto it = std::sregex_iterator(stacking.begin(), stacking.end(), id); it != std::sregex_iterator(); ++it)
        expected.insert(expected.begin(), std::stol(it->str(), nullptr, 16));
    ASSERT_GE(expected.size(), 2u);
    std::vector<long> listed;
    for (const json& w : json::parse(runDrovane({"windows"}).out)) listed.push_back(w.value("id", 0L));
    EXPECT_EQ(listed, expected);
}

// Docks sit at the dock's level and windows kept above at the floating level.
TEST(WindowLayers, DockAndKeptAboveWindows) {
    Fixture layered = startProgram("/usr/bin/python3", {sourceDir() + "/layered_windows.py"});
    ASSERT_GT(layered.pid, 0);
    const struct {
        const char* title;
        int layer;
    } cases[] = {{"dock", 20}, {"above", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        json found;
        EXPECT_TRUE(eventually(
            [&] {
                for (const json& w : json::parse(runDrovane({"windows"}).out))
                    if (w.value("pid", 0) == layered.pid && w.value("title", "") == c.title) found = w;
                return found.is_object();
            },
            10s));
        EXPECT_EQ(found.value("layer", -1), c.layer);
    }
}

TEST_F(Input, PointerCommandsArriveWithButtonPlaceAndClickCount) {
    struct Case {
        const char* name;
        std::vector<json> commands;
        std::function<bool(const json&)> arrived;
    };
    const Spot pad = at(app, kPad);
    const Spot padEnd{pad.x + 60, pad.y + 30};
    const std::vector<Case> cases = {
        {"click presses Alpha", {command("click", at(app, kAlpha))},
         [](const json& e) { return isEvent(e, "clicked", "alpha"); }},
        {"click presses Beta", {command("click", at(app, kBeta))},
         [](const json& e) { return isEvent(e, "clicked", "beta"); }},
        {"rightclick is button 3 at the point", {command("rightclick", pad)},
         [&](const json& e) {
             return isEvent(e, "button-press", "pad") && e.value("button", 0) == 3 &&
                    e.value("x_root", 0.0) == pad.x && e.value("y_root", 0.0) == pad.y;
         }},
        {"doubleclick is a second click", {command("doubleclick", pad)},
         [](const json& e) {
             return isEvent(e, "button-press", "pad") && e.value("button", 0) == 1 &&
                    e.value("click", 0) == 2;
         }},
        {"drag goes from start to end",
         {json{{"kind", "drag"}, {"x", pad.x}, {"y", pad.y}, {"toX", padEnd.x}, {"toY", padEnd.y}}},
         [&](const json& e) {
             return isEvent(e, "drag", "pad") && e["from"] == json::array({pad.x, pad.y}) &&
                    e["to"] == json::array({padEnd.x, padEnd.y});
         }},
        {"scroll down turns the wheel down",
         {json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", -30}}},
         [](const json& e) { return isEvent(e, "scroll", "scroll") && e.value("direction", "") == "down"; }},
        {"scroll up turns the wheel up",
         {json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", 7}}},
         [](const json& e) { return isEvent(e, "scroll", "scroll") && e.value("direction", "") == "up"; }},
        // The same, sent to the process alone.
        {"scroll down for the process",
         {json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", -30},
               {"pid", app.appPid()}}},
         [](const json& e) { return isEvent(e, "scroll", "scroll") && e.value("direction", "") == "down"; }},
        {"scroll up for the process",
         {json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", 7},
               {"pid", app.appPid()}}},
         [](const json& e) { return isEvent(e, "scroll", "scroll") && e.value("direction", "") == "up"; }},
        {"drag for the process goes from start to end",
         {json{{"kind", "drag"}, {"x", pad.x}, {"y", pad.y}, {"toX", padEnd.x}, {"toY", padEnd.y},
               {"pid", app.appPid()}}},
         [&](const json& e) {
             return isEvent(e, "drag", "pad") && e["from"] == json::array({pad.x, pad.y}) &&
                    e["to"] == json::array({padEnd.x, padEnd.y});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = logSize(app);
        send(c.commands);
        EXPECT_TRUE(waitForEvent(app, c.arrived, 5s, from)) << "not received";
    }
    // A click is a press and a release at one place, never a drag, also when
    // the pointer is elsewhere before it.
    for (const std::optional<int32_t> pid : {std::optional<int32_t>{}, std::optional<int32_t>{app.appPid()}}) {
        SCOPED_TRACE(pid ? "for the process" : "system-wide");
        send({command("move", at(app, kAlpha))});
        const size_t clickFrom = logSize(app);
        json click = command("click", pad);
        if (pid) click["pid"] = *pid;
        send({click});
        EXPECT_TRUE(waitForEvent(app, [](const json& e) { return isEvent(e, "button-release", "pad"); }, 5s,
                                 clickFrom));
        EXPECT_TRUE(eventsOf(app, "drag", clickFrom).empty());
    }
    // One line of wheel per started ten pixels: -30 is three lines down.
    size_t from = logSize(app);
    send({json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", -30}}});
    ASSERT_TRUE(eventually([&] { return eventsOf(app, "scroll", from).size() >= 3; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(eventsOf(app, "scroll", from).size(), 3u);

    // A wheel of a billion pixels turns at most a hundred lines.
    from = logSize(app);
    send({json{{"kind", "scroll"}, {"x", at(app, kScroll).x}, {"y", at(app, kScroll).y}, {"wheel", 1e9}}});
    ASSERT_TRUE(eventually([&] { return eventsOf(app, "scroll", from).size() >= 100; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(eventsOf(app, "scroll", from).size(), 100u);
}

TEST_F(Input, CursorReportsWherePointerWasMoved) {
    // Beyond the screen the pointer stops at its edge (the screen is
    // 1280x800), however far beyond.
    const struct {
        double x, y;
        const char* cursor;
    } cases[] = {
        {333.7, 444.2, "333,444\n"},
        {40000, 40000, "1279,799\n"},
        {-40000, 12.5, "0,12\n"},
        {1e12, -1e12, "1279,0\n"},
    };
    for (const auto& c : cases) {
        send({json{{"kind", "move"}, {"x", c.x}, {"y", c.y}}});
        const ProcessResult r = runDrovane({"cursor"});
        EXPECT_EQ(r.out, c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(r.exitStatus, 0);
    }
}

TEST_F(Input, TextArrivesExactlyAndTheKeymapIsLeftAsFound) {
    const std::string keymapBefore = shellOutput("xmodmap -pke");
    send({command("click", at(app, kEntry))});
    std::vector<Script> scripts = commonScripts();
    scripts.push_back({"more than the spare keys hold at once",
                       "αβγδεζηθικλμνξοπρστυφχψωАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"});
    expectScriptsArrive(app, "entry", scripts);
    EXPECT_EQ(shellOutput("xmodmap -pke"), keymapBefore);
}

// A client that changes the keymap while a text is typed races with the
// application's own rereading of it, so what arrives is not checked here;
// the tool must keep its protocol, finish, and leave the keymap as the
// other client made it.
TEST_F(Input, AKeymapChangeByAnotherClientMidTextKeepsProtocolAndKeymap) {
    const std::string keymapBefore = shellOutput("xmodmap -pke");
    std::string lineOfA;
    for (size_t at = keymapBefore.find("keycode  38 = "); at != std::string::npos;) {
        lineOfA = keymapBefore.substr(at, keymapBefore.find('\n', at) - at);
        break;
    }
    ASSERT_FALSE(lineOfA.empty());
    send({command("click", at(app, kEntry))});
    // Enough characters outside the keymap for several batches of spare keys.
    std::string text;
    const char* pieces[] = {"天地玄黃宇宙洪荒日月盈昃辰宿列張", "寒來暑往秋收冬藏閏餘成歲律呂調陽",
                            "雲騰致雨露結為霜金生麗水玉出崑岡", "劍號巨闕珠稱夜光果珍李柰菜重芥薑"};
    for (int round = 0; round < 2; ++round)
        for (const char* piece : pieces) text += std::string(piece) + "a";
    PipeProcess tool = startProcess(drovaneBin());
    ASSERT_GT(tool.pid, 0);
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "text"}, {"value", text}})));
    std::this_thread::sleep_for(150ms);
    // Another client rewrites a key the text uses, with what it already holds.
    shellOutput("xmodmap -e '" + lineOfA + "'");
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "axclick"}})));
    EXPECT_EQ(readLine(tool, 60s), "0");
    const ProcessResult r = finishProcess(tool, 60s);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(shellOutput("xmodmap -pke"), keymapBefore);
}

// An application busy for a moment reads its keys late: the spare keys
// must keep the characters typed on them until it has read them, also when
// the text has ended meanwhile.
TEST_F(Input, TextOutsideTheKeymapSurvivesABrieflyBusyApplication) {
    send({command("click", at(app, kEntry))});
    for (const char* text : {"αβγ", "ωψχ天地"}) {
        SCOPED_TRACE(text);
        const std::string expected = lastText(app, "entry") + text;
        ASSERT_EQ(kill(app.appPid(), SIGSTOP), 0);
        PipeProcess tool = startProcess(drovaneBin());
        ASSERT_GT(tool.pid, 0);
        ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "text"}, {"value", text}})));
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(kill(app.appPid(), SIGCONT), 0);
        const ProcessResult r = finishProcess(tool, 60s);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(eventually([&] { return lastText(app, "entry") == expected; }))
            << "entry holds: " << lastText(app, "entry");
    }
}

// A host's loop outlives layout switches: after each one, the letters typed
// are those asked for, not the keys they had under the layout before.
TEST_F(Input, ALongLoopFollowsKeyboardLayoutChanges) {
    send({command("click", at(app, kEntry))});
    std::string expected = lastText(app, "entry");
    PipeProcess tool = startProcess(drovaneBin());
    ASSERT_GT(tool.pid, 0);
    for (const char* layout : {"us", "de", "us"}) {
        SCOPED_TRACE(layout);
        shellOutput(std::string("setxkbmap ") + layout);
        expected += "yz";
        ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "text"}, {"value", "yz"}})));
        EXPECT_TRUE(eventually([&] { return lastText(app, "entry") == expected; }))
            << "entry holds: " << lastText(app, "entry");
    }
    const ProcessResult r = finishProcess(tool, 60s);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(Input, NamedKeysArriveWithTheirModifiersHeld) {
    std::vector<KeyCase> cases = commonKeyCases();
    // fn holds no X modifier: the key comes alone.
    cases.push_back({json{{"kind", "key"}, {"name", "tab"}, {"mods", {"fn"}}}, "Tab", {}});
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.command.dump());
        const size_t from = logSize(app);
        if (!expectKeyWithModifiers(app, c)) continue;
        // ... and let go afterwards.
        EXPECT_TRUE(waitForEvent(
            app, [&](const json& e) { return e.value("event", "") == "key-release" && e.value("name", "") == c.keyName; },
            5s, from));
    }
    const size_t from = logSize(app);
    send({json{{"kind", "key"}, {"name", "a"}}, json{{"kind", "key"}, {"name", "Return"}}});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(app, "key-press", from).empty()) << "unknown key names press nothing";
}

// Each of the fourteen names presses its own key, and no other.
TEST_F(Input, EveryNamedKeyPressesItsKey) {
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"return", "Return"},   {"tab", "Tab"},         {"space", "space"},
        {"delete", "BackSpace"}, {"esc", "Escape"},     {"left", "Left"},
        {"right", "Right"},     {"down", "Down"},       {"up", "Up"},
        {"page-up", "Page_Up"}, {"page-down", "Page_Down"}, {"home", "Home"},
        {"end", "End"},         {"fwd-delete", "Delete"},
    };
    send({command("click", at(app, kEntry))});
    const size_t from = logSize(app);
    std::vector<json> commands;
    std::vector<std::string> expected;
    for (const auto& [name, keysym] : keys) {
        commands.push_back(json{{"kind", "key"}, {"name", name}});
        expected.push_back(keysym);
    }
    send(commands);
    std::vector<std::string> pressed;
    EXPECT_TRUE(eventually([&] {
        pressed.clear();
        for (const json& e : eventsOf(app, "key-press", from)) pressed.push_back(e.value("name", ""));
        return pressed.size() >= expected.size();
    }));
    EXPECT_EQ(pressed, expected);
}

TEST(PerProcess, PointerEventsReachTheCoveredWindowOfTheNamedProcessOnly) {
    Fixture below = startGtkFixture(Windows::one);
    ASSERT_TRUE(below.ready.is_object());
    Fixture above = startGtkFixture(Windows::one);
    ASSERT_TRUE(above.ready.is_object());
    // Both windows ask for the same place: the later one covers the other.
    const Spot alpha = at(below, kAlpha);
    ASSERT_EQ(below.window(0)["frame"], above.window(0)["frame"]);
    const size_t belowFrom = logSize(below);
    const size_t aboveFrom = logSize(above);
    json click = command("click", alpha);
    click["pid"] = below.appPid();
    send({click});
    EXPECT_TRUE(waitForEvent(below, [](const json& e) { return isEvent(e, "clicked", "alpha"); }, 5s, belowFrom));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(above, "clicked", aboveFrom).empty());

    // Without a process, the click goes to the window in front.
    send({command("click", alpha)});
    EXPECT_TRUE(waitForEvent(above, [](const json& e) { return isEvent(e, "clicked", "alpha"); }, 5s, aboveFrom));

    // A point outside every window of the process goes nowhere.
    const size_t from = logSize(below);
    json away = command("click", Spot{5, 790});
    away["pid"] = below.appPid();
    send({away});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(below, "button-press", from).empty());
}

// Qt reads the wheel through XInput 2 and takes none sent to its window; a
// wheel for its process where its window is on top still reaches it.
TEST(PerProcess, WheelReachesAQtWindowOnTop) {
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object()) << "the Qt fixture never got ready";
    const Spot inside = centreOf(qt.window(0));
    const struct {
        int wheel;
        const char* direction;
    } cases[] = {{-30, "down"}, {7, "up"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const size_t from = readLog(qt).size();
        send({json{{"kind", "scroll"}, {"x", inside.x}, {"y", inside.y}, {"wheel", c.wheel}, {"pid", qt.appPid()}}});
        EXPECT_TRUE(waitForEvent(
            qt,
            [&](const json& e) {
                return e.value("event", "") == "scroll" && e.value("direction", "") == c.direction;
            },
            5s, from));
    }
}

TEST(PerProcess, KeysForAProcessWhoseWindowIsNotActiveReachItAlone) {
    Fixture first = startGtkFixture(Windows::one);
    ASSERT_TRUE(first.ready.is_object());
    Fixture second = startGtkFixture(Windows::one);
    ASSERT_TRUE(second.ready.is_object());
    const std::string before = lastText(second, "entry");
    RootListener root;
    json text{{"kind", "text"}, {"value", "for the first ü😀"}, {"pid", first.appPid()}};
    send({text});
    EXPECT_TRUE(eventually([&] { return lastText(first, "entry") == "for the first ü😀"; }))
        << lastText(first, "entry");
    EXPECT_EQ(lastText(second, "entry"), before);
    const unsigned long window = first.window(0).value("xid", 0UL);
    EXPECT_EQ(activeWindow(), window) << "its window was made active";
    // Asked for as a pager asks, which a window manager that prevents focus
    // stealing still honours, naming the window that was active.
    const std::vector<ActivationRequest> requests = root.activationRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().window, window);
    EXPECT_EQ(requests.front().source, 2u);
    EXPECT_EQ(requests.front().currentlyActive, second.window(0).value("xid", 0UL));
}

TEST(Faults, AProcessWithoutWindowsGetsNothingAndNothingHangs) {
    Fixture app = startGtkFixture(Windows::one);
    ASSERT_TRUE(app.ready.is_object());
    const size_t from = logSize(app);
    const int32_t nobody = 999999;
    send({json{{"kind", "click"}, {"x", 200}, {"y", 200}, {"pid", nobody}},
          json{{"kind", "text"}, {"value", "lost"}, {"pid", nobody}},
          json{{"kind", "key"}, {"name", "return"}, {"pid", nobody}},
          json{{"kind", "scroll"}, {"x", 200}, {"y", 200}, {"wheel", -100}, {"pid", nobody}}});
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(app, "button-press", from).empty());
    EXPECT_TRUE(eventsOf(app, "key-press", from).empty());
    EXPECT_TRUE(eventsOf(app, "scroll", from).empty());
}

// A display of the test's own, so that it can be taken away mid-session.
struct PrivateDisplay {
    pid_t pid = -1;
    std::string name;
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "640x480x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (n > 0) name = ":" + std::string(buffer, static_cast<size_t>(n - 1));
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~PrivateDisplay() { stop(); }
};

TEST(Faults, ADisplayThatGoesAwayMidSessionKeepsTheProtocol) {
    PrivateDisplay display;
    ASSERT_FALSE(display.name.empty());
    PipeProcess tool = startProcess(drovaneBin(), {}, {{"DISPLAY", display.name}});
    ASSERT_GT(tool.pid, 0);
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "move"}, {"x", 10}, {"y", 10}}) +
                                     commandLine({{"kind", "axclick"}, {"x", 10}, {"y", 10}})));
    EXPECT_EQ(readLine(tool, 10s), "0");
    display.stop();
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "click"}, {"x", 10}, {"y", 10}}) +
                                     commandLine({{"kind", "text"}, {"value", "gone"}}) +
                                     commandLine({{"kind", "key"}, {"name", "return"}}) +
                                     "not a command\n" +
                                     commandLine({{"kind", "raise"}, {"x", 0}, {"y", 0}})));
    EXPECT_EQ(readLine(tool, 10s), "0");
    const ProcessResult r = finishProcess(tool, 20s);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(Faults, WithoutADisplayEverythingIsEmptyAndQuiet) {
    const Environment none{{"DISPLAY", ""}};
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    for (const Case& c : std::vector<Case>{{{"windows"}, "[]\n"}, {{"cursor"}, "0,0\n"}, {{"trusted"}, "0\n"}}) {
        const ProcessResult r = runProcess(drovaneBin(), c.args, "", none, 20s);
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exitStatus, 0);
    }
    const ProcessResult r = runProcess(
        drovaneBin(), {},
        commandLine({{"kind", "click"}, {"x", 1}, {"y", 1}}) + commandLine({{"kind", "text"}, {"value", "x"}}) +
            commandLine({{"kind", "axclick"}}),
        none, 20s);
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace drovane::desktop

namespace drovane::desktop {
namespace {

// An application nobody here wrote.
TEST(RealApplication, WidgetFactoryIsListedAndTakesTypedText) {
    Fixture factory = startProgram("/usr/bin/gtk3-widget-factory", {});
    ASSERT_GT(factory.pid, 0);
    json listed;
    ASSERT_TRUE(eventually(
        [&] {
            const json windows = json::parse(runDrovane({"windows"}).out, nullptr, false);
            for (const json& w : windows.is_array() ? windows : json::array())
                if (w.value("pid", 0) == factory.pid) listed = w;
            return listed.is_object();
        },
        20s))
        << "gtk3-widget-factory never appeared in the window list";
    const std::string id = std::to_string(listed.value("id", 0));
    const std::string name = shellOutput("xprop -id " + id + " _NET_WM_NAME");
    EXPECT_NE(listed.value("title", ""), "");
    EXPECT_NE(name.find('"' + listed.value("title", "") + '"'), std::string::npos) << name;

    const std::string probe = "/usr/bin/python3 " + sourceDir() + "/entry_probe.py " +
                              std::to_string(factory.pid);
    json entry;
    ASSERT_TRUE(eventually(
        [&] {
            entry = json::parse(shellOutput(probe), nullptr, false);
            return entry.is_object();
        },
        20s))
        << "no entry found through accessibility";
    const Spot inside = centreOf(entry);
    const std::string typed = "Grüße, 世界 👋🏽";
    send({command("click", inside), json{{"kind", "key"}, {"name", "end"}},
          json{{"kind", "text"}, {"value", typed}}});
    const std::string again = probe + " " + std::to_string(static_cast<int>(inside.x)) + " " +
                              std::to_string(static_cast<int>(inside.y));
    std::string text;
    EXPECT_TRUE(eventually([&] {
        const json now = json::parse(shellOutput(again), nullptr, false);
        text = now.is_object() ? now.value("text", "") : "";
        return text == entry.value("text", "") + typed;
    })) << "the entry holds: " << text;
}

// A terminal keeps no user time and has no accessibility: its keys come
// only through the keyboard, characters outside the keymap included, and a
// loop that types into it several times still types every character.
TEST(RealApplication, XtermTakesTextOutsideTheKeymapTextAfterText) {
    if (access("/usr/bin/xterm", X_OK) != 0) GTEST_SKIP() << "xterm is not installed";
    const std::string out = scratchPath("xterm.out");
    Fixture term = startProgram("/usr/bin/xterm", {"-e", "sh", "-c", "cat > '" + out + "'"});
    ASSERT_GT(term.pid, 0);
    ASSERT_TRUE(eventually(
        [&] {
            const json windows = json::parse(runDrovane({"windows"}).out, nullptr, false);
            for (const json& w : windows.is_array() ? windows : json::array())
                if (w.value("pid", 0) == term.pid) return true;
            return false;
        },
        20s))
        << "xterm never appeared in the window list";
    std::vector<json> commands;
    for (const char* piece : {"éß漢", "Ωж", "éß漢"}) {
        commands.push_back(json{{"kind", "text"}, {"value", piece}, {"pid", term.pid}});
    }
    // A carriage return and a line feed are one line break.
    commands.push_back(json{{"kind", "text"}, {"value", "!\r\nend\n"}, {"pid", term.pid}});
    send(commands);
    std::string got;
    EXPECT_TRUE(eventually([&] {
        got = shellOutput("cat '" + out + "'");
        return got == "éß漢Ωжéß漢!\nend\n";
    })) << "xterm read: " << got;
}

}  // namespace
}  // namespace drovane::desktop
