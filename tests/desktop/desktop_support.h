// What the desktop tests share: the drovane binary, the fixture applications
// (started for a test and stopped by pid when their holder goes) and their
// logs, one JSON object a line. The tests run inside session.sh, which gives
// them a private desktop of their own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pipe_process.h"

namespace drovane::desktop {

using nlohmann::json;
using namespace std::chrono_literals;

// The drovane under test, and the folder of this file (fixtures, scripts).
std::string drovaneBin();
std::string sourceDir();
// A fresh path in the session's private folder.
std::string scratchPath(std::string_view name);

// A program started for one test, killed by pid (SIGTERM, then SIGKILL) and
// reaped when the holder goes. `ready` is the fixture's ready line, if it
// has one.
struct Fixture {
    pid_t pid = -1;
    std::string logPath;
    json ready;

    Fixture() = default;
    Fixture(Fixture&& other) noexcept;
    Fixture& operator=(Fixture&& other) noexcept;
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    ~Fixture();

    // The process id of the application (the fixture's own, from its log).
    int32_t appPid() const;
    // The frame (decorations included) and client area of window `index`.
    json window(size_t index) const;
};

enum class Windows : bool { both = false, one = true };
// The GTK fixture, once it logged that it is ready; a failed start leaves
// pid -1 (and the test fails on its own assertions).
Fixture startGtkFixture(Windows windows = Windows::both);
// Places in the GTK fixture's window one, relative to its client area, as
// the fixture lays it out.
struct Place {
    double x;
    double y;
};
inline constexpr Place kAlpha{40, 48};
inline constexpr Place kBeta{110, 48};
inline constexpr Place kEntry{300, 48};
inline constexpr Place kPad{100, 137};
inline constexpr Place kScroll{520, 187};
Fixture startQtFixture();
// A GTK 4 window with one entry (fixture_gtk4.py), which logs its text.
Fixture startGtk4Fixture();
// The Java Swing fixture (SwingFixture.java) with the ATK bridge; it needs a
// JDK and the bridge's jar.
inline constexpr const char* kJava = "/usr/bin/java";
inline constexpr const char* kAtkWrapperJar = "/usr/share/java/java-atk-wrapper.jar";
bool javaInstalled();
Fixture startSwingFixture();
// Any program, with nothing awaited.
Fixture startProgram(const std::string& path, const std::vector<std::string>& args);

// The log so far, one object a line (a line being written is left out).
std::vector<json> readLog(const Fixture& fixture);
// The first logged event at index `from` or later that `match` accepts,
// waiting at most `timeout`.
std::optional<json> waitForEvent(const Fixture& fixture, const std::function<bool(const json&)>& match,
                                 std::chrono::milliseconds timeout = 5s, size_t from = 0);
// Events of one kind ("clicked", "text", ...) logged from `from` on.
std::vector<json> eventsOf(const Fixture& fixture, std::string_view event, size_t from = 0);

// One run of drovane with the arguments and input given.
ProcessResult runDrovane(const std::vector<std::string>& args, std::string_view input = {},
                         std::chrono::milliseconds timeout = 60s);

// A command line of the protocol.
std::string commandLine(const json& command);

// How many events the fixture has logged so far.
size_t logSize(const Fixture& f);

// Runs the commands in one drovane loop, which answers nothing for them
// and exits cleanly (checked).
void send(const std::vector<json>& commands);

// Whether a logged event is `event` of `widget`.
bool isEvent(const json& e, std::string_view event, std::string_view widget);

// The last text the fixture logged for `widget`.
std::string lastText(const Fixture& f, std::string_view widget);

// A text of one kind of script, as the typing tests type it.
struct Script {
    const char* name;
    std::string text;
};
// The scripts every desktop's typing test types: ASCII with shifted
// characters, accents, CJK, emoji with zero-width joiners, combining marks.
std::vector<Script> commonScripts();
// Types each script with a loop of its own into the fixture's focused
// `widget`, checking after each that the widget holds all typed so far.
void expectScriptsArrive(const Fixture& f, std::string_view widget, const std::vector<Script>& scripts);

// A named key as a command, and the key and the modifiers the fixture must
// log for it.
struct KeyCase {
    json command;
    const char* keyName;
    std::vector<std::string> state;
};
// The named keys every desktop's key test presses: with the Command, Control
// and Option modifiers and without any.
std::vector<KeyCase> commonKeyCases();
// Presses the case's key with a loop of its own and returns the fixture's
// key press of it, checked to hold exactly the modifiers asked for; none
// (and a failure) when no press arrived.
std::optional<json> expectKeyWithModifiers(const Fixture& f, const KeyCase& c);

// The centre of a rectangle given as {x, y, width, height}.
struct Spot {
    double x = 0;
    double y = 0;
};
Spot centreOf(const json& rect);

// A pointer command of `kind` at a point.
json command(std::string_view kind, Spot s);

// Whether a record's frame holds the point (left and top edges inside);
// false for a record without a frame.
bool frameContains(const json& record, Spot s);

// The first record of `role` and `label` in a tree dump or chain, or null.
json recordOf(const json& records, std::string_view role, std::string_view label);

// A coordinate as a command-line argument: the nearest whole number.
std::string wholeNumber(double v);

// The window the window manager names active (_NET_ACTIVE_WINDOW, read with
// xprop); 0 when there is none.
unsigned long activeWindow();

// Waits until `condition` holds, at most `timeout`; whether it did.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);

// The standard output of a shell command (for xprop, xwininfo and the like).
std::string shellOutput(const std::string& command);

// `text` as JSON; null when it is not JSON (a command that printed nothing).
json parsed(const std::string& text);

// A request to the window manager to activate a window, as sent to the root
// window (_NET_ACTIVE_WINDOW): the window, and data 0 to 2 of the message.
struct ActivationRequest {
    unsigned long window = 0;
    unsigned long source = 0;  // 1 an application, 2 a pager or a tool acting for the user
    unsigned long timestamp = 0;
    unsigned long currentlyActive = 0;
};

// Listens on the root window, from its making on, for the client messages
// every client sends there (a second connection of the test's own).
class RootListener {
public:
    RootListener();
    RootListener(const RootListener&) = delete;
    RootListener& operator=(const RootListener&) = delete;
    ~RootListener();
    // The activation requests heard so far, waiting up to `timeout` for one.
    std::vector<ActivationRequest> activationRequests(std::chrono::milliseconds timeout = 2s);

private:
    struct Connection;
    Connection* connection_ = nullptr;
};

}  // namespace drovane::desktop
