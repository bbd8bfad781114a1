// Faults on Wayland: a compositor that goes away during a loop, an IPC
// socket that refuses, a process without a window. The protocol holds
// throughout: replies paired with the accessibility commands, nothing on
// standard error, a clean exit.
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

}  // namespace
}  // namespace drovane::desktop
