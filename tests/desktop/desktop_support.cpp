#include "desktop_support.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstring>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace drovane::desktop {

namespace {

pid_t spawn(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The application's chatter is not the test's output.
        if (FILE* devnull = std::fopen("/dev/null", "w")) {
            dup2(fileno(devnull), STDOUT_FILENO);
            dup2(fileno(devnull), STDERR_FILENO);
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int counter = 0;

// `program` with `args`, then `--log FILE` and `extra`, once it logged that
// it is ready.
Fixture startLogged(const std::string& program, std::vector<std::string> args, std::vector<std::string> extra,
                    std::chrono::milliseconds timeout = 20s) {
    Fixture f;
    f.logPath = scratchPath("fixture.log");
    args.insert(args.end(), {"--log", f.logPath});
    args.insert(args.end(), extra.begin(), extra.end());
    f.pid = spawn(program, args);
    if (auto ready = waitForEvent(f, [](const json& e) { return e.value("event", "") == "ready"; }, timeout))
        f.ready = *ready;
    return f;
}

Fixture startPythonFixture(const std::string& script, std::vector<std::string> extra) {
    return startLogged("/usr/bin/python3", {sourceDir() + "/" + script}, std::move(extra));
}

}  // namespace

std::string drovaneBin() { return DROVANE_BIN; }
std::string sourceDir() { return DROVANE_DESKTOP_SOURCE; }

std::string scratchPath(std::string_view name) {
    const char* dir = std::getenv("DROVANE_DESKTOP_DIR");
    std::string base = dir && *dir ? dir : "/tmp";
    return base + "/" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
           std::string(name);
}

Fixture::Fixture(Fixture&& other) noexcept
    : pid(std::exchange(other.pid, -1)), logPath(std::move(other.logPath)), ready(std::move(other.ready)) {}

Fixture& Fixture::operator=(Fixture&& other) noexcept {
    if (this != &other) {
        stop(pid);
        pid = std::exchange(other.pid, -1);
        logPath = std::move(other.logPath);
        ready = std::move(other.ready);
    }
    return *this;
}

Fixture::~Fixture() { stop(pid); }

int32_t Fixture::appPid() const { return ready.is_object() ? ready.value("pid", -1) : pid; }

json Fixture::window(size_t index) const {
    if (!ready.contains("windows") || ready["windows"].size() <= index) return json::object();
    return ready["windows"][index];
}

Fixture startGtkFixture(Windows windows) {
    return startPythonFixture("fixture_gtk.py", windows == Windows::one ? std::vector<std::string>{"--one-window"}
                                                                : std::vector<std::string>{});
}

Fixture startQtFixture() { return startPythonFixture("fixture_qt.py", {}); }

Fixture startGtk4Fixture() { return startPythonFixture("fixture_gtk4.py", {}); }

bool javaInstalled() { return access(kJava, X_OK) == 0 && access(kAtkWrapperJar, R_OK) == 0; }

// Started from its source (the JDK compiles a single file in memory), with
// the ATK bridge, which Debian leaves off; the bridge finds the bus through
// the root window's AT_SPI_BUS or the session bus. Compiling and starting
// the JVM is slow.
Fixture startSwingFixture() {
    return startLogged(kJava,
                       {"-cp", kAtkWrapperJar,
                        "-Djavax.accessibility.assistive_technologies=org.GNOME.Accessibility.AtkWrapper",
                        sourceDir() + "/SwingFixture.java"},
                       {}, 60s);
}

Fixture startProgram(const std::string& path, const std::vector<std::string>& args) {
    Fixture f;
    f.pid = spawn(path, args);
    return f;
}

std::vector<json> readLog(const Fixture& fixture) {
    std::vector<json> events;
    std::ifstream in(fixture.logPath);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no line feed yet: still being written
        json e = json::parse(line, nullptr, false);
        if (!e.is_discarded()) events.push_back(std::move(e));
    }
    return events;
}

std::optional<json> waitForEvent(const Fixture& fixture, const std::function<bool(const json&)>& match,
                                 std::chrono::milliseconds timeout, size_t from) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const std::vector<json> events = readLog(fixture);
        for (size_t i = from; i < events.size(); ++i)
            if (match(events[i])) return events[i];
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::vector<json> eventsOf(const Fixture& fixture, std::string_view event, size_t from) {
    std::vector<json> found;
    const std::vector<json> events = readLog(fixture);
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].value("event", "") == event) found.push_back(events[i]);
    return found;
}

ProcessResult runDrovane(const std::vector<std::string>& args, std::string_view input,
                         std::chrono::milliseconds timeout) {
    return runProcess(drovaneBin(), args, input, {}, timeout);
}

std::string commandLine(const json& command) { return command.dump() + "\n"; }

Spot centreOf(const json& rect) {
    return Spot{rect.value("x", 0.0) + rect.value("width", 0.0) / 2,
                rect.value("y", 0.0) + rect.value("height", 0.0) / 2};
}

bool frameContains(const json& record, Spot s) {
    if (!record.contains("x")) return false;
    const double x = record["x"], y = record["y"], w = record["width"], h = record["height"];
    return s.x >= x && s.x < x + w && s.y >= y && s.y < y + h;
}

json recordOf(const json& records, std::string_view role, std::string_view label) {
    if (!records.is_array()) return json();
    for (const json& r : records)
        if (r.value("role", "") == role && r.value("label", "") == label) return r;
    return json();
}

std::string wholeNumber(double v) { return std::to_string(std::llround(v)); }

unsigned long activeWindow() {
    const std::string out = shellOutput("xprop -root _NET_ACTIVE_WINDOW");
    const size_t hex = out.find("0x");
    return hex == std::string::npos ? 0 : std::stoul(out.substr(hex), nullptr, 16);
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string shellOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

json parsed(const std::string& text) {
    json value = json::parse(text, nullptr, false);
    return value.is_discarded() ? json() : value;
}

struct RootListener::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_atom_t activeWindow = XCB_NONE;
    std::vector<ActivationRequest> heard;
};

RootListener::RootListener() : connection_(new Connection) {
    connection_->xcb = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_->xcb)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_->xcb)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_->xcb, screen->root, XCB_CW_EVENT_MASK, &mask);
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_->xcb, xcb_intern_atom(connection_->xcb, 0, static_cast<uint16_t>(strlen(name)), name),
        nullptr);
    if (atom) connection_->activeWindow = atom->atom;
    free(atom);
    // A round trip: the selection holds before anything is sent.
    free(xcb_get_input_focus_reply(connection_->xcb, xcb_get_input_focus(connection_->xcb), nullptr));
}

RootListener::~RootListener() {
    xcb_disconnect(connection_->xcb);
    delete connection_;
}

std::vector<ActivationRequest> RootListener::activationRequests(std::chrono::milliseconds timeout) {
    eventually(
        [&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->xcb)) {
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                    if (message->type == connection_->activeWindow && message->format == 32) {
                        connection_->heard.push_back({message->window, message->data.data32[0],
                                                      message->data.data32[1],
                                                      message->data.data32[2]});
                    }
                }
                free(event);
            }
            return !connection_->heard.empty();
        },
        timeout);
    return connection_->heard;
}

json command(std::string_view kind, Spot s) { return json{{"kind", kind}, {"x", s.x}, {"y", s.y}}; }

size_t logSize(const Fixture& f) { return readLog(f).size(); }

void send(const std::vector<json>& commands) {
    std::string input;
    for (const json& c : commands) input += commandLine(c);
    const ProcessResult r = runDrovane({}, input);
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

bool isEvent(const json& e, std::string_view event, std::string_view widget) {
    return e.value("event", "") == event && e.value("widget", "") == widget;
}

std::string lastText(const Fixture& f, std::string_view widget) {
    std::string text;
    for (const json& e : eventsOf(f, "text"))
        if (e.value("widget", "") == widget) text = e.value("text", "");
    return text;
}

std::vector<Script> commonScripts() {
    return {
        {"ascii with shifted characters", "Hello, World! #1 ~(x)"},
        {"accented", "déjà vu, naïve Ærø"},
        {"CJK", "漢字かなカナ한글"},
        {"emoji with zero-width joiners", "👨‍👩‍👧‍👦 🏳️‍🌈 👍🏽"},
        {"combining marks", "e\u0301 a\u0308\u0323 n\u0303"},
    };
}

void expectScriptsArrive(const Fixture& f, std::string_view widget, const std::vector<Script>& scripts) {
    std::string expected = lastText(f, widget);
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        expected += script.text;
        send({json{{"kind", "text"}, {"value", script.text}}});
        EXPECT_TRUE(eventually([&] { return lastText(f, widget) == expected; }))
            << widget << " holds: " << lastText(f, widget);
    }
}

std::vector<KeyCase> commonKeyCases() {
    return {
        {json{{"kind", "key"}, {"name", "return"}, {"mods", {"cmd", "shift"}}}, "Return", {"shift", "mod4"}},
        {json{{"kind", "key"}, {"name", "page-down"}, {"mods", {"ctrl"}}}, "Page_Down", {"control"}},
        {json{{"kind", "key"}, {"name", "left"}, {"mods", {"option"}}}, "Left", {"mod1"}},
        {json{{"kind", "key"}, {"name", "esc"}}, "Escape", {}},
    };
}

std::optional<json> expectKeyWithModifiers(const Fixture& f, const KeyCase& c) {
    const size_t from = logSize(f);
    send({c.command});
    const std::optional<json> press = waitForEvent(
        f, [&](const json& e) { return e.value("event", "") == "key-press" && e.value("name", "") == c.keyName; },
        5s, from);
    EXPECT_TRUE(press) << "no press of " << c.keyName;
    if (!press) return std::nullopt;
    const std::vector<std::string> state = (*press)["state"].get<std::vector<std::string>>();
    for (const char* modifier : {"shift", "control", "mod1", "mod4"}) {
        const bool wanted = std::find(c.state.begin(), c.state.end(), modifier) != c.state.end();
        const bool held = std::find(state.begin(), state.end(), modifier) != state.end();
        EXPECT_EQ(held, wanted) << modifier;
    }
    return press;
}

}  // namespace drovane::desktop
