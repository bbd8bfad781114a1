// The accessibility side against a fake application on a private bus: a
// dbus-daemon of the test's own (stopped by pid), and an sd-bus connection
// in a thread that answers as an AT-SPI2 application and as the registry.
// No desktop is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/atspi_connection.h"
#include "platform/linux/atspi_exchange.h"
#include "platform/linux/atspi_handles.h"
#include "platform/linux/objects.h"
#include "platform/owned.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {
namespace {

constexpr Error kCannotCompleteError = -25204;
constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";

// How the fake application answers.
enum class Mood { normal, silent, wrongTypes, loop, many };

struct Recorded {
    std::mutex lock;
    std::vector<std::string> calls;  // "member path"
    void add(std::string call) {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
    bool has(const std::string& call) {
        std::lock_guard guard(lock);
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

class FakeApplication {
public:
    explicit FakeApplication(const std::string& address) {
        sd_bus* raw = nullptr;
        sd_bus_new(&raw);
        bus_.reset(raw);
        sd_bus_set_address(raw, address.c_str());
        sd_bus_set_bus_client(raw, 1);
        started_ = sd_bus_start(raw) >= 0 &&
                   sd_bus_request_name(raw, "org.a11y.atspi.Registry", 0) >= 0 &&
                   sd_bus_add_filter(raw, nullptr, &FakeApplication::onMessage, this) >= 0;
        const char* unique = nullptr;
        if (started_ && sd_bus_get_unique_name(raw, &unique) >= 0) name_ = unique;
        thread_ = std::thread([this] { run(); });
    }
    ~FakeApplication() {
        stop_ = true;
        thread_.join();
    }
    bool started() const { return started_ && !name_.empty(); }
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

    int answer(sd_bus_message* m) {
        const std::string member = sd_bus_message_get_member(m) ? sd_bus_message_get_member(m) : "";
        const std::string path = sd_bus_message_get_path(m) ? sd_bus_message_get_path(m) : "";
        const std::string iface = sd_bus_message_get_interface(m) ? sd_bus_message_get_interface(m) : "";
        std::string property;
        if (member == "Get" || member == "Set") {
            const char* ignored = nullptr;
            const char* name = nullptr;
            sd_bus_message_read(m, "ss", &ignored, &name);
            property = name ? name : "";
        }
        recorded_.add(member + " " + path + (property.empty() ? "" : " " + property));
        // The registry: one application, this one.
        if (iface == "org.a11y.atspi.Accessible" && member == "GetChildren" && path == kRoot &&
            std::string(sd_bus_message_get_destination(m)) == "org.a11y.atspi.Registry") {
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "a(so)", 1, name_.c_str(), kRoot); });
        }
        if (iface == "org.a11y.atspi.Registry") return reply(m, [](sd_bus_message*) { return 0; });
        const Mood mood = mood_;
        if (mood == Mood::silent && path != kRoot) return 1;  // never answers
        if (mood == Mood::wrongTypes) {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "t", uint64_t{7}); });
        }
        if (member == "GetChildren") return children(m, path, mood);
        if (member == "GetRole") {
            const uint32_t role = path == kRoot ? 75 : path == "/w" ? 23 : path == "/b" ? 43 : 79;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "u", role); });
        }
        if (member == "GetState") {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "au", 2, 1U << 25, 0U); });
        }
        if (member == "GetExtents") {
            const int32_t x = path == "/w" ? 10 : 20;
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "(iiii)", x, 30, 300, 200); });
        }
        if (member == "Get") return get(m, path, property);
        if (member == "GetName") {
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "s", path == "/b" ? "click" : ""); });
        }
        if (member == "GetText") {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "s", "hello"); });
        }
        if (member == "DoAction" || member == "SetTextContents") {
            if (member == "SetTextContents") {
                const char* text = nullptr;
                sd_bus_message_read(m, "s", &text);
                recorded_.add(std::string("text ") + (text ? text : ""));
            }
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "b", 1); });
        }
        sd_bus_reply_method_errorf(m, "org.freedesktop.DBus.Error.UnknownMethod", "no %s", member.c_str());
        return 1;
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

    int get(sd_bus_message* m, const std::string& path, const std::string& property) {
        if (property == "Name") {
            const char* name = path == "/w" ? "Main" : path == "/b" ? "Go" : "";
            return reply(m, [&](sd_bus_message* r) { return sd_bus_message_append(r, "v", "s", name); });
        }
        if (property == "Description") {
            return reply(m, [](sd_bus_message* r) { return sd_bus_message_append(r, "v", "s", ""); });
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
    Recorded recorded_;
    std::thread thread_;
};

// A private bus: its own dbus-daemon (the session configuration, listening
// on a socket in a folder of the test's own).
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

const std::string_view kRecord[] = {"AXRole", "AXTitle", "AXDescription", "AXValue", "AXFilename",
                                    kActionNames, "AXPosition", "AXSize", "AXChildren"};

class FakePeer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateBus;
        setenv("AT_SPI_BUS_ADDRESS", bus_->address().c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        application_ = new FakeApplication(bus_->address());
    }
    static void TearDownTestSuite() {
        delete application_;
        delete bus_;
        dropAccessibilityBus();
    }
    void SetUp() override {
        ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
        ASSERT_TRUE(application_->started());
        ASSERT_NE(accessibilityBus(), nullptr) << bus_->address();
        application_->setMood(Mood::normal);
        liveBefore_ = liveObjects();
    }
    void TearDown() override { EXPECT_EQ(liveObjects(), liveBefore_) << "references left"; }

    static PrivateBus* bus_;
    static FakeApplication* application_;
    int64_t liveBefore_ = 0;
};
PrivateBus* FakePeer::bus_ = nullptr;
FakeApplication* FakePeer::application_ = nullptr;

struct Batch {
    std::vector<Read> reads;
    Batch(std::span<const Ref> elements, std::span<const std::string_view> names)
        : reads(elements.size() * names.size()) {
        readBatch(elements, names, reads);
    }
    Batch(Ref element, std::span<const std::string_view> names)
        : Batch(std::span<const Ref>(&element, 1), names) {}
    ~Batch() {
        for (Read& r : reads) release(r.value);
    }
};

Owned windowOf(Ref application) {
    const std::string_view children[] = {"AXChildren"};
    Batch batch(application, children);
    EXPECT_EQ(batch.reads[0].error, kSuccess);
    EXPECT_EQ(listCount(batch.reads[0].value), 1U);
    if (batch.reads[0].error != kSuccess || listCount(batch.reads[0].value) == 0) return {};
    return Owned(retain(listItem(batch.reads[0].value, 0)));
}

TEST_F(FakePeer, RecordsAreComposedFromTheApplicationsAnswers) {
    Owned application(axApplication(getpid()));
    Owned window = windowOf(application.get());
    ASSERT_TRUE(window);
    Batch level(window.get(), kRecord);
    EXPECT_EQ(stringOf(level.reads[0].value), "AXWindow");
    EXPECT_EQ(stringOf(level.reads[1].value), "Main");
    EXPECT_EQ(level.reads[4].error, -25205);  // no file names here
    ASSERT_EQ(listCount(level.reads[5].value), 1U);
    EXPECT_EQ(stringOf(listItem(level.reads[5].value, 0)), "AXRaise");
    Point at;
    EXPECT_TRUE(boxedPointOf(level.reads[6].value, &at));
    EXPECT_EQ(at.x, 10);
    ASSERT_EQ(listCount(level.reads[8].value), 2U);

    std::vector<Ref> kids = {listItem(level.reads[8].value, 0), listItem(level.reads[8].value, 1)};
    Batch leaves(kids, kRecord);
    EXPECT_EQ(stringOf(leaves.reads[0].value), "AXButton");
    EXPECT_EQ(stringOf(leaves.reads[1].value), "Go");
    ASSERT_EQ(listCount(leaves.reads[5].value), 1U);
    EXPECT_EQ(stringOf(listItem(leaves.reads[5].value, 0)), "AXPress");
    EXPECT_EQ(stringOf(leaves.reads[9 + 0].value), "AXTextField");
    EXPECT_EQ(stringOf(leaves.reads[9 + 3].value), "hello");
    EXPECT_EQ(listCount(leaves.reads[9 + 5].value), 0U);

    const std::string_view parent[] = {"AXParent"};
    Batch up(kids[0], parent);
    EXPECT_TRUE(sameElement(up.reads[0].value, window.get()));
    Batch top(application.get(), parent);
    EXPECT_EQ(top.reads[0].error, -25212);  // the registry's desktop is no parent
}

TEST_F(FakePeer, ActionsAndWritesReachTheApplication) {
    Owned application(axApplication(getpid()));
    Owned window = windowOf(application.get());
    ASSERT_TRUE(window);
    const std::string_view children[] = {"AXChildren"};
    Batch kids(window.get(), children);
    ASSERT_EQ(listCount(kids.reads[0].value), 2U);
    Ref button = listItem(kids.reads[0].value, 0);
    Ref entry = listItem(kids.reads[0].value, 1);
    EXPECT_EQ(axPerformAction(button, "AXPress"), kSuccess);
    EXPECT_TRUE(application_->recorded().has("DoAction /b"));
    EXPECT_EQ(axPerformAction(button, "AXShowMenu"), -25206);
    EXPECT_EQ(axSetAttribute(entry, "AXValue", WriteValue{WriteValue::Type::string, 0, "hi 👋"}), kSuccess);
    EXPECT_TRUE(application_->recorded().has("text hi 👋"));
    EXPECT_EQ(axSetAttribute(button, "AXValue", WriteValue{WriteValue::Type::string, 0, "x"}), -25205);
    EXPECT_EQ(axSetAttribute(button, "AXNothing", WriteValue{}), -25205);
}

// A stopped application costs one timeout for everything in flight; every
// later call to it in the same operation fails without being sent.
TEST_F(FakePeer, AnUnansweringApplicationCostsOneTimeout) {
    Owned application(axApplication(getpid()));
    Owned window = windowOf(application.get());
    ASSERT_TRUE(window);
    application_->setMood(Mood::silent);
    {
        Batch stalled(window.get(), kRecord);
        for (const Read& read : stalled.reads) EXPECT_NE(read.error, kSuccess);
        EXPECT_EQ(stalled.reads[0].error, kCannotCompleteError);
    }
    const uint64_t sent = callsSent();
    {
        Batch again(window.get(), kRecord);
        for (size_t n = 0; n < std::size(kRecord); ++n) {
            // File names are unsupported whoever answers.
            if (kRecord[n] == "AXFilename") continue;
            EXPECT_EQ(again.reads[n].error, kCannotCompleteError) << kRecord[n];
        }
    }
    EXPECT_EQ(callsSent(), sent);
    EXPECT_EQ(axPerformAction(window.get(), "AXPress"), kCannotCompleteError);
    EXPECT_EQ(callsSent(), sent);
}

TEST_F(FakePeer, MalformedAnswersAreFailedReadsAndLoopsAndFloodsAreLists) {
    struct Case {
        Mood mood;
        size_t children;  // of the window, when the read succeeds
    };
    const Case cases[] = {{Mood::wrongTypes, 0}, {Mood::loop, 2}, {Mood::many, 100'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mood));
        Owned application(axApplication(getpid()));
        Owned window = windowOf(application.get());
        ASSERT_TRUE(window);
        application_->setMood(c.mood);
        Batch level(window.get(), kRecord);
        if (c.mood == Mood::wrongTypes) {
            for (const Read& read : level.reads) EXPECT_NE(read.error, kSuccess);
        } else {
            EXPECT_EQ(listCount(level.reads[8].value), c.children);
        }
        application_->setMood(Mood::normal);
        window.reset();
        application.reset();  // the operation ends with the last element
    }
}

TEST_F(FakePeer, WithoutTheBusEveryQueryFailsAtOnce) {
    // Run last in this suite: the bus is gone for good afterwards.
    bus_->stop();
    Owned application(axApplication(getpid()));
    Batch none(application.get(), kRecord);
    for (const Read& read : none.reads) EXPECT_NE(read.error, kSuccess);
    Ref hit = nullptr;
    EXPECT_NE(axElementAtPosition(application.get(), 5, 5, &hit), kSuccess);
    EXPECT_EQ(hit, nullptr);
    EXPECT_FALSE(axIsProcessTrusted());
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
