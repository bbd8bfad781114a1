// Faults on Wayland: a compositor that goes away during a loop, an IPC
// socket that refuses (where the toplevel list stands in for it), a
// process without a window. The protocol holds throughout: replies paired
// with the accessibility commands, nothing on standard error, a clean exit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "desktop_support.h"
#include "sway_tree.h"

namespace drovane::desktop {
namespace {

// A second headless sway of the test's own, in a runtime folder of its
// own, so it can be stopped without ending the session's.
struct PrivateCompositor {
    pid_t pid = -1;
    std::string runtime;
    std::string ipc;
    std::string display;

    PrivateCompositor() {
        runtime = scratchPath("compositor");
        if (mkdir(runtime.c_str(), 0700) != 0) return;
        ipc = runtime + "/ipc.sock";
        const std::string config = runtime + "/config";
        std::ofstream(config) << "output HEADLESS-1 resolution 800x600 position 0 0\nxwayland disable\n";
        pid = fork();
        if (pid == 0) {
            if (FILE* devnull = std::fopen("/dev/null", "w")) {
                dup2(fileno(devnull), STDOUT_FILENO);
                dup2(fileno(devnull), STDERR_FILENO);
            }
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("SWAYSOCK", ipc.c_str(), 1);
            setenv("WLR_BACKENDS", "headless", 1);
            setenv("WLR_RENDERER", "pixman", 1);
            setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
            unsetenv("WAYLAND_DISPLAY");
            execlp("sway", "sway", "-c", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        eventually([&] {
            display = socketName();
            return !display.empty() && access(ipc.c_str(), F_OK) == 0;
        }, 15s);
    }

    std::string socketName() const {
        std::string found;
        if (DIR* dir = opendir(runtime.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) found = name;
            }
            closedir(dir);
        }
        return found;
    }

    Environment environment() const {
        return {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", display}, {"SWAYSOCK", ipc}};
    }

    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~PrivateCompositor() { stop(); }
};

TEST(Faults, ACompositorThatGoesAwayMidLoopKeepsTheProtocol) {
    // An application on the accessibility bus, so that trust hangs on the
    // compositor alone.
    Fixture app = startGtkFixture(Windows::one);
    ASSERT_TRUE(app.ready.is_object());
    PrivateCompositor compositor;
    ASSERT_FALSE(compositor.display.empty()) << "the private sway did not start";
    // The socket comes a little before the globals behind it.
    EXPECT_TRUE(eventually([&] {
        return runProcess(drovaneBin(), {"trusted"}, {}, compositor.environment()).out == "1\n";
    })) << "the private sway offers both virtual devices";

    PipeProcess tool = startProcess(drovaneBin(), {}, compositor.environment());
    ASSERT_GT(tool.pid, 0);
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "move"}, {"x", 10}, {"y", 10}}) +
                                     commandLine({{"kind", "text"}, {"value", "héllo"}}) +
                                     commandLine({{"kind", "axclick"}, {"x", 10}, {"y", 10}})));
    EXPECT_EQ(readLine(tool, 10s), "0");
    compositor.stop();
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "click"}, {"x", 10}, {"y", 10}}) +
                                     commandLine({{"kind", "scroll"}, {"x", 10}, {"y", 10}, {"wheel", 1e9}}) +
                                     commandLine({{"kind", "text"}, {"value", "gone 漢"}}) +
                                     commandLine({{"kind", "key"}, {"name", "return"}, {"mods", {"ctrl"}}}) +
                                     "not a command\n" +
                                     commandLine({{"kind", "raise"}, {"x", 0}, {"y", 0}, {"pid", 1}}) +
                                     commandLine({{"kind", "click"}, {"x", 1}, {"y", 1}, {"pid", 1}})));
    EXPECT_EQ(readLine(tool, 10s), "0");
    const ProcessResult r = finishProcess(tool, 20s);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    // With the compositor gone, the one-shots answer as without a desktop.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"windows"}, {"trusted"}, {"raise", "1", "0", "0"}}) {
        const ProcessResult gone = runProcess(drovaneBin(), args, {}, compositor.environment());
        EXPECT_EQ(gone.err, "") << args.front();
        EXPECT_NE(gone.out, "1\n") << args.front();
    }
}

TEST(Faults, ARefusingIpcSocketListsNothingAndActivatesNothing) {
    Fixture app = startGtkFixture(Windows::one);
    ASSERT_TRUE(app.ready.is_object());
    const Environment refusing{{"SWAYSOCK", scratchPath("no-such.sock")}};
    const ProcessResult windows = runProcess(drovaneBin(), {"windows"}, {}, refusing);
    EXPECT_EQ(windows.out, "[]\n");
    EXPECT_EQ(windows.err, "");
    const ProcessResult raise =
        runProcess(drovaneBin(), {"raise", std::to_string(app.appPid()), "0", "0"}, {}, refusing);
    EXPECT_EQ(raise.out, "0\n");
    EXPECT_EQ(raise.err, "");
    // Input for the whole desktop does not need the socket.
    const size_t from = logSize(app);
    const ProcessResult typed = runProcess(drovaneBin(), {}, commandLine({{"kind", "key"}, {"name", "esc"}}), refusing);
    EXPECT_EQ(typed.err, "");
    EXPECT_TRUE(waitForEvent(app, [](const json& e) { return isEvent(e, "key-press", "") || e.value("name", "") == "Escape"; },
                             5s, from));
}

// The window of the process a text is for closes while it is typed: the
// rest goes nowhere, not to the window that takes the focus after it.
TEST(Faults, AWindowClosedDuringATextForItsProcessTakesTheRestAlong) {
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object());
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_TRUE(gtk.ready.is_object());
    const int32_t target = gtk.appPid();
    const size_t qtFrom = logSize(qt);
    PipeProcess tool = startProcess(drovaneBin());
    ASSERT_GT(tool.pid, 0);
    ASSERT_TRUE(writeInput(tool, commandLine({{"kind", "text"}, {"value", std::string(600, 'a')}, {"pid", target}})));
    ASSERT_TRUE(waitForEvent(gtk, [](const json& e) { return isEvent(e, "text", "entry") && e.value("text", "").size() >= 20; },
                             10s));
    { const Fixture closing = std::move(gtk); }
    ASSERT_TRUE(eventually([&] { return !swayViewOf(target).has_value(); }));
    const ProcessResult r = finishProcess(tool, 60s);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    // The compositor routes keys by focus alone: a character already on
    // its way when the window went may reach the window focused next; the
    // rest may not.
    EXPECT_LE(eventsOf(qt, "text", qtFrom).size(), 1u) << lastText(qt, "line");
}

// Without sway's IPC a process's window is the toplevel that carries the
// title of one of its accessible windows: keys for the process activate it
// first. Where two programs' windows carry one title and one app_id, the
// window cannot be told, and nothing is sent to either.
TEST(Faults, WithoutIpcKeysForAProcessActivateTheWindowItsTitleNames) {
    const Environment refusing{{"SWAYSOCK", scratchPath("no-such.sock")}};
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_TRUE(gtk.ready.is_object());
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object());
    const auto focused = [](const Fixture& f) {
        const std::optional<SwayView> v = swayViewOf(f.appPid());
        return v && v->focused;
    };
    ASSERT_TRUE(eventually([&] { return focused(qt); }));
    const auto type = [&](const Fixture& f, const std::string& text) {
        const ProcessResult r = runProcess(
            drovaneBin(), {}, commandLine({{"kind", "text"}, {"value", text}, {"pid", f.appPid()}}), refusing);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exitStatus, 0);
    };

    const size_t gtkFrom = logSize(gtk);
    const size_t qtFrom = logSize(qt);
    type(gtk, "gtk");
    EXPECT_TRUE(focused(gtk));
    EXPECT_TRUE(waitForEvent(gtk, [](const json& e) { return isEvent(e, "text", "entry") && e.value("text", "") == "gtk"; },
                             5s, gtkFrom));
    EXPECT_TRUE(eventsOf(qt, "text", qtFrom).empty());
    // No window's place is known, so no screen point can be turned into
    // the window's own: the point where the Alpha button lies inside the
    // window hits nothing rather than that button.
    const ProcessResult click =
        runProcess(drovaneBin(), {"axclick", std::to_string(gtk.appPid()), "40", "48"}, {}, refusing);
    EXPECT_EQ(click.out, "0\n");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(gtk, "clicked", gtkFrom).empty());

    type(qt, "qt");
    EXPECT_TRUE(focused(qt));
    EXPECT_TRUE(waitForEvent(qt, [](const json& e) { return e.value("event", "") == "text" && e.value("text", "") == "qt"; },
                             5s, qtFrom));

    // A second instance of the GTK program: same title, same app_id.
    Fixture twin = startGtkFixture(Windows::one);
    ASSERT_TRUE(twin.ready.is_object());
    ASSERT_TRUE(eventually([&] { return focused(twin); }));
    const size_t before[] = {logSize(gtk), logSize(twin), logSize(qt)};
    type(gtk, "lost");
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(focused(twin));
    EXPECT_TRUE(eventsOf(gtk, "text", before[0]).empty());
    EXPECT_TRUE(eventsOf(twin, "text", before[1]).empty());
    EXPECT_TRUE(eventsOf(qt, "text", before[2]).empty());
}

// The same for applications people use, whose titles and app_ids are
// their own: FeatherPad (Qt 5) and GTK 4's widget factory.
TEST(Faults, WithoutIpcAProcessOfARealApplicationIsBroughtForward) {
    std::vector<Fixture> apps;
    for (const char* program : {"/usr/bin/featherpad", "/usr/bin/gtk4-widget-factory"}) {
        if (access(program, X_OK) != 0) GTEST_SKIP() << program << " is not installed";
        apps.push_back(startProgram(program, {}));
    }
    for (const Fixture& app : apps)
        ASSERT_TRUE(eventually([&] { return swayViewOf(app.pid).has_value(); }, 20s)) << app.pid;
    const Environment refusing{{"SWAYSOCK", scratchPath("no-such.sock")}};
    for (const Fixture& app : apps) {
        const ProcessResult r = runProcess(
            drovaneBin(), {}, commandLine({{"kind", "key"}, {"name", "end"}, {"pid", app.pid}}), refusing);
        EXPECT_EQ(r.err, "");
        const std::optional<SwayView> view = swayViewOf(app.pid);
        EXPECT_TRUE(view && view->focused) << (view ? view->title : "gone");
    }
}

}  // namespace
}  // namespace drovane::desktop
