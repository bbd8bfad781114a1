// For the tests of the seam's accessibility calls: a fake application on a
// private bus. The bus is a dbus-daemon of the test's own, stopped by pid;
// the application is an sd-bus connection in a thread that answers as an
// AT-SPI2 application and as the registry. No desktop is needed.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/atspi/connection.h"
#include "platform/linux/atspi/handles.h"
#include "platform/linux/atspi/names.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop::fake {

inline constexpr const char* kRoot = atspi_name::kRootPath;

// How the fake application answers.
// `ignoresSetText`: SetTextContents answers true and changes nothing (as
// Firefox does); DeleteText and InsertText work.
enum class Mood { normal, silent, wrongTypes, loop, many, ignoresSetText };

// The calls the application received, as "member path" (and the property
// of a Get or Set).
class Recorded {
public:
    void add(std::string call) {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    bool has(const std::string& call) {
        std::lock_guard guard(lock_);
        return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
    }
    void clear() {
        std::lock_guard guard(lock_);
        calls_.clear();
    }

private:
    std::mutex lock_;
    std::vector<std::string> calls_;
};

// The application: a window /w holding a button /b and an entry /e.
class FakeApplication {
public:
    explicit FakeApplication(const std::string& address) {
        sd_bus* raw = nullptr;
        sd_bus_new(&raw);
        bus_.reset(raw);
        sd_bus_set_address(raw, address.c_str());
        sd_bus_set_bus_client(raw, 1);
        started_ = sd_bus_start(raw) >= 0 && sd_bus_request_name(raw, atspi_name::kRegistry, 0) >= 0 &&
                   sd_bus_add_filter(raw, nullptr, &FakeApplication::onMessage, this) >= 0;
        const char* unique = nullptr;
        if (started_ && sd_bus_get_unique_name(raw, &unique) >= 0) name_ = unique;
        thread_ = std::thread([this] { run(); });
    }
    ~FakeApplication() {
        stop_ = true;
        thread_.join();
    }
    FakeApplication(const FakeApplication&) = delete;
    FakeApplication& operator=(const FakeApplication&) = delete;

    bool started() const { return started_ && !name_.empty(); }
    const std::string& name() const { return name_; }
    void setMood(Mood mood) { mood_ = mood; }
    Recorded& recorded() { return recorded_; }

private:
    void run() {
        while (!stop_) {
            const int r = sd_bus_process(bus_.get(), nullptr);
            if (r < 0) break;
            if (r == 0) sd_bus_wait(bus_.get(), 20'000);
        }
    }

    static int onMessage(sd_bus_message* m, void* userdata, sd_bus_error*) {
        auto* self = static_cast<FakeApplication*>(userdata);
        uint8_t type = 0;
        if (sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) return 0;
        return self->answer(m);
    }

    int reply(sd_bus_message* call, const std::function<int(sd_bus_message*)>& fill) {
        sd_bus_message* raw = nullptr;
        if (sd_bus_message_new_method_return(call, &raw) < 0) return 1;
        MessageHandle out(raw);
        if (fill(raw) >= 0) sd_bus_send(bus_.get(), raw, nullptr);
        return 1;
    }

    static std::string text(const char* maybe) { return maybe ? maybe : ""; }

    int answer(sd_bus_message* m) {
        const std::string member = text(sd_bus_message_get_member(m));
        const std::string path = text(sd_bus_message_get_path(m));
        const std::string iface = text(sd_bus_message_get_interface(m));
        std::string property;
        if (member == "Get" || member == "Set") {
            const char* ignored = nullptr;
            const char* name = nullptr;
            sd_bus_message_read(m, "ss", &ignored, &name);
            property = text(name);
        }
        recorded_.add(member + " " + path + (property.empty() ? "" : " " + property));
        // The registry: one application, this one.
        if (iface == atspi_name::kAccessible && member == "GetChildren" && path == kRoot &&
            text(sd_bus_message_get_destination(m)) == atspi_name::kRegistry) {
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a(so)", 1, name_.c_str(), kRoot); });
        }
        if (iface == atspi_name::kRegistry) return reply(m, [](sd_bus_message*) { return 0; });
        const Mood mood = mood_;
        if (mood == Mood::silent && path != kRoot) return 1;  // never answers
        if (mood == Mood::wrongTypes) {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "t", uint64_t{7}); });
        }
        if (member == "GetItems") return cache(m);
        if (member == "GetChildren") return children(m, path, mood);
        if (member == "GetRole") {
            const uint32_t role = roleOf(path);
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "u", role); });
        }
        if (member == "GetState") {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "au", 2, kShowing, 0U); });
        }
        if (member == "GetExtents") {
            const int32_t x = path == "/w" ? 10 : 20;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "(iiii)", x, 30, 300, 200); });
        }
        if (member == "GetAccessibleAtPoint") {
            const char* hit = path == "/w" ? "/b" : atspi_name::kNullPath;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "(so)", name_.c_str(), hit); });
        }
        if (member == "Get") return get(m, path, property);
        if (member == "GetName") {
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "s", path == "/b" ? "click" : ""); });
        }
        if (member == "GetText") {
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "s", entryText_.c_str()); });
        }
        if (member == "DeleteText") {
            entryText_.clear();
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "b", 1); });
        }
        if (member == "DoAction" || member == "SetTextContents" || member == "InsertText") {
            if (member != "DoAction") {
                int32_t at = 0;
                if (member == "InsertText") sd_bus_message_read(m, "i", &at);
                const char* written = nullptr;
                sd_bus_message_read(m, "s", &written);
                recorded_.add("text " + text(written));
                if (member == "InsertText" || mood != Mood::ignoresSetText) entryText_ = text(written);
            }
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "b", 1); });
        }
        sd_bus_reply_method_errorf(m, "org.freedesktop.DBus.Error.UnknownMethod", "no %s", member.c_str());
        return 1;
    }

    static constexpr uint32_t kShowing = 1U << 25;

    // Application, frame, push button, entry.
    static uint32_t roleOf(const std::string& path) {
        return path == kRoot ? 75 : path == "/w" ? 23 : path == "/b" ? 43 : 79;
    }

    int children(sd_bus_message* m, const std::string& path, Mood mood) {
        return reply(m, [&](sd_bus_message* r) {
            const char* me = name_.c_str();
            if (path == kRoot) return sd_bus_message_append(r, "a(so)", 1, me, "/w");
            if (path != "/w") return sd_bus_message_append(r, "a(so)", 0);
            if (mood == Mood::loop) return sd_bus_message_append(r, "a(so)", 2, me, "/w", me, kRoot);
            if (mood != Mood::many) return sd_bus_message_append(r, "a(so)", 2, me, "/b", me, "/e");
            int k = sd_bus_message_open_container(r, 'a', "(so)");
            for (int i = 0; i < 100'000 && k >= 0; ++i) {
                const std::string child = "/c/" + std::to_string(i);
                k = sd_bus_message_append(r, "(so)", me, child.c_str());
            }
            return k < 0 ? k : sd_bus_message_close_container(r);
        });
    }

    // The cache lists the window and its children, not the root.
    int cache(sd_bus_message* m) {
        struct Row {
            const char* path;
            const char* parent;
            int32_t index;
            int32_t children;
            const char* name;
            const char* interfaces[4];  // ending with null
        };
        namespace name = atspi_name;
        static constexpr Row kRows[] = {
            {"/w", kRoot, 0, 2, "Main", {name::kAccessible, name::kComponent, nullptr}},
            {"/b", "/w", 0, 0, "Go", {name::kAccessible, name::kComponent, name::kAction, nullptr}},
            {"/e", "/w", 1, 0, "", {name::kAccessible, name::kComponent, name::kText, nullptr}},
        };
        return reply(m, [&](sd_bus_message* r) {
            const char* me = name_.c_str();
            int k = sd_bus_message_open_container(r, 'a', "((so)(so)(so)iiassusau)");
            for (const Row& row : kRows) {
                if (k >= 0) k = sd_bus_message_open_container(r, 'r', "(so)(so)(so)iiassusau");
                if (k >= 0) {
                    k = sd_bus_message_append(r, "(so)(so)(so)ii", me, row.path, me, kRoot, me, row.parent,
                                              row.index, row.children);
                }
                if (k >= 0) k = sd_bus_message_append_strv(r, const_cast<char**>(row.interfaces));
                if (k >= 0) k = sd_bus_message_append(r, "susau", row.name, roleOf(row.path), "", 2, kShowing, 0U);
                if (k >= 0) k = sd_bus_message_close_container(r);
            }
            return k < 0 ? k : sd_bus_message_close_container(r);
        });
    }

    int get(sd_bus_message* m, const std::string& path, const std::string& property) {
        if (property == "Name") {
            const char* name = path == "/w" ? "Main" : path == "/b" ? "Go" : "";
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "v", "s", name); });
        }
        if (property == "Description") {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "v", "s", ""); });
        }
        if (property == "CharacterCount") {
            // Code points, as AT-SPI counts them.
            int32_t count = 0;
            for (const char c : entryText_) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "v", "i", count); });
        }
        if (property == "NActions") {
            const int32_t count = path == "/b" ? 1 : 0;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "v", "i", count); });
        }
        if (property == "Parent") {
            const char* parent = path == "/w" ? kRoot : "/w";
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "v", "(so)", name_.c_str(), parent); });
        }
        sd_bus_reply_method_errorf(m, "org.freedesktop.DBus.Error.UnknownProperty", "no %s", property.c_str());
        return 1;
    }

    BusHandle bus_;
    std::string name_;
    bool started_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<Mood> mood_{Mood::normal};
    std::string entryText_ = "hello";  // the bus thread's alone
    Recorded recorded_;
    std::thread thread_;
};

// A private bus: its own dbus-daemon (the session configuration, listening
// on a socket in a folder of the test's own), stopped by its pid.
class PrivateBus {
public:
    PrivateBus() {
        dir_ = std::filesystem::temp_directory_path() / ("drovane-bus-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        const std::string listen = "--address=unix:path=" + (dir_ / "socket").string();
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeFds[1], 3);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("dbus-daemon", "dbus-daemon", "--session", listen.c_str(), "--nofork",
                   "--print-address=3", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char buffer[512];
        const ssize_t got = read(pipeFds[0], buffer, sizeof(buffer) - 1);
        close(pipeFds[0]);
        if (got > 0) {
            address_.assign(buffer, static_cast<size_t>(got));
            while (!address_.empty() && (address_.back() == '\n')) address_.pop_back();
        }
    }
    ~PrivateBus() { stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    const std::string& address() const { return address_; }

private:
    std::filesystem::path dir_;
    std::string address_;
    pid_t pid_ = -1;
};

// Points the backend at `address` (and only there), with no connection
// left from before.
inline void useBus(const std::string& address) {
    dropAccessibilityBus();
    setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// The suite of the tests against the fake application, which every test
// finds answering normally.
class FakePeer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus_ = std::make_unique<PrivateBus>();
        useBus(bus_->address());
        application_ = std::make_unique<FakeApplication>(bus_->address());
    }
    static void TearDownTestSuite() {
        application_.reset();
        bus_.reset();
        dropAccessibilityBus();
    }
    void SetUp() override {
        ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
        ASSERT_TRUE(application_->started());
        ASSERT_NE(accessibilityBus(), nullptr) << bus_->address();
        application_->setMood(Mood::normal);
        application_->recorded().clear();
    }

    static FakeApplication& application() { return *application_; }

private:
    inline static std::unique_ptr<PrivateBus> bus_;
    inline static std::unique_ptr<FakeApplication> application_;
};

// The reads of one dump record, with the children.
inline constexpr std::string_view kRecord[] = {"AXRole",     "AXTitle",    "AXDescription",
                                               "AXValue",    "AXFilename", kActionNames,
                                               "AXPosition", "AXSize",     "AXChildren"};

// One batch read, its results element-major.
inline std::vector<Read> readAll(std::span<const ElementRef> elements, std::span<const std::string_view> names) {
    std::vector<Read> reads(elements.size() * names.size());
    readBatch(elements, names, reads);
    return reads;
}

inline std::vector<Read> readAll(const ElementRef& element, std::span<const std::string_view> names) {
    return readAll(std::span(&element, 1), names);
}

// The elements of a list value; none for anything else.
inline std::vector<ElementRef> elementsIn(const Read& read) {
    std::vector<ElementRef> out;
    if (const List* list = listIn(read.value)) {
        for (const Value& item : *list)
            if (const ElementRef* element = elementIn(item)) out.push_back(*element);
    }
    return out;
}

// The one window of the fake application.
inline ElementRef windowOf(const ElementRef& application) {
    const std::string_view children[] = {"AXChildren"};
    const std::vector<ElementRef> windows = elementsIn(readAll(application, children)[0]);
    EXPECT_EQ(windows.size(), 1U);
    return windows.empty() ? ElementRef() : windows.front();
}

}  // namespace drovane::platform::linux_desktop::fake
