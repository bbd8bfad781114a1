// The reply readers against well-formed, malformed and empty messages.
#include "platform/linux/atspi/reply.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "platform/linux/atspi/handles.h"

namespace drovane::platform::linux_desktop {
namespace {

// Messages are made on a connection that is started but never used: one end
// of a socket pair whose other end nobody reads.
class Replies : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        peer_ = fds[1];
        sd_bus* raw = nullptr;
        ASSERT_GE(sd_bus_new(&raw), 0);
        bus_.reset(raw);
        ASSERT_GE(sd_bus_set_fd(raw, fds[0], fds[0]), 0);
        ASSERT_GE(sd_bus_start(raw), 0);
    }

    // A message holding what `fill` appends, sealed and ready to be read.
    MessageHandle message(const std::function<int(sd_bus_message*)>& fill) {
        sd_bus_message* m = nullptr;
        EXPECT_GE(sd_bus_message_new_method_call(bus_.get(), &m, ":1.1", "/a", "b.c", "D"), 0);
        MessageHandle owned(m);
        EXPECT_GE(fill(m), 0);
        EXPECT_GE(sd_bus_message_seal(m, ++cookie_, 0), 0);
        EXPECT_GE(sd_bus_message_rewind(m, 1), 0);
        return owned;
    }

    void TearDown() override {
        bus_.reset();
        if (peer_ >= 0) close(peer_);
    }

    BusHandle bus_;
    int peer_ = -1;
    uint64_t cookie_ = 0;
};

TEST_F(Replies, WellFormedAnswersAreRead) {
    auto children = message([](sd_bus_message* m) {
        return sd_bus_message_append(m, "a(so)", 2, ":1.7", "/x/1", ":1.7", "/x/2");
    });
    const auto refs = readObjectRefs(children.get());
    ASSERT_TRUE(refs);
    EXPECT_EQ(*refs, (std::vector<ObjectRef>{{":1.7", "/x/1"}, {":1.7", "/x/2"}}));

    auto states = message([](sd_bus_message* m) { return sd_bus_message_append(m, "au", 2, 1U << 25, 1U << 3); });
    const auto set = readStates(states.get());
    ASSERT_TRUE(set);
    EXPECT_TRUE(hasState(*set, 25));
    EXPECT_TRUE(hasState(*set, 35));  // the second word's bit 3
    EXPECT_FALSE(hasState(*set, 3));

    auto extents = message([](sd_bus_message* m) { return sd_bus_message_append(m, "(iiii)", 1, -2, 30, 40); });
    const auto box = readExtents(extents.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->y, -2);
    EXPECT_EQ(box->height, 40);

    auto name = message([](sd_bus_message* m) { return sd_bus_message_append(m, "v", "s", "Alpha"); });
    EXPECT_EQ(readVariantString(name.get()), "Alpha");

    auto parent = message([](sd_bus_message* m) { return sd_bus_message_append(m, "v", "(so)", ":1.7", "/x"); });
    EXPECT_EQ(readVariantObjectRef(parent.get()), (ObjectRef{":1.7", "/x"}));

    auto interfaces = message([](sd_bus_message* m) {
        return sd_bus_message_append(m, "as", 3, "org.a11y.atspi.Accessible", "org.a11y.atspi.Action",
                                     "org.a11y.atspi.Text");
    });
    EXPECT_EQ(readInterfaces(interfaces.get()), atspi_interface::kAction | atspi_interface::kText);
}

TEST_F(Replies, CacheRowsAreRead) {
    auto rows = message([](sd_bus_message* m) {
        return sd_bus_message_append(m, "a((so)(so)(so)iiassusau)", 1, ":1.7", "/x/5", ":1.7",
                                     "/org/a11y/atspi/accessible/root", ":1.7", "/x/4", 2, 0, 2,
                                     "org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "Beta",
                                     43U, "a button", 2, 1U << 25, 0U);
    });
    const auto read = readCacheRows(rows.get());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1U);
    const CacheRow& r = read->front();
    EXPECT_EQ(r.object.path, "/x/5");
    EXPECT_EQ(r.parent.path, "/x/4");
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(r.childCount, 0);
    EXPECT_EQ(r.interfaces, atspi_interface::kComponent);
    EXPECT_EQ(r.name, "Beta");
    EXPECT_EQ(r.role, 43U);
    EXPECT_EQ(r.description, "a button");
    EXPECT_TRUE(hasState(r.states, 25));
}

// An application that answers with the wrong types has answered nothing:
// every reader refuses every shape but its own.
TEST_F(Replies, WrongTypesAreFailedReads) {
    const std::vector<std::function<int(sd_bus_message*)>> shapes = {
        [](sd_bus_message* m) { return sd_bus_message_append(m, "s", "text"); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "u", 7U); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "v", "u", 7U); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "v", "as", 1, "x"); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "a(ss)", 1, "a", "b"); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "(iii)", 1, 2, 3); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "ai", 1, 5); },
        [](sd_bus_message* m) { return sd_bus_message_append(m, "a((so)(so)(so)a(so)assusau)", 0); },
        [](sd_bus_message*) { return 0; },  // empty
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        auto m = message(shapes[i]);
        const char* signature = sd_bus_message_get_signature(m.get(), 1);
        const std::string shape = signature ? signature : "";
        EXPECT_EQ(readObjectRefs(m.get()).has_value(), false);
        EXPECT_EQ(readObjectRef(m.get()).has_value(), false);
        EXPECT_EQ(readStates(m.get()).has_value(), false);
        EXPECT_EQ(readExtents(m.get()).has_value(), false);
        EXPECT_EQ(readCacheRows(m.get()).has_value(), false);
        EXPECT_EQ(readVariantString(m.get()).has_value(), false);
        EXPECT_EQ(readVariantObjectRef(m.get()).has_value(), false);
        EXPECT_EQ(readVariantDouble(m.get()).has_value(), false);
        EXPECT_EQ(readInterfaces(m.get()).has_value(), false);
        EXPECT_EQ(readString(m.get()).has_value(), shape == "s");
        EXPECT_EQ(readUint(m.get()).has_value(), shape == "u");
        EXPECT_EQ(readVariantInt(m.get()).has_value(), false);
    }
    EXPECT_FALSE(readObjectRefs(nullptr));
}

TEST(AtspiObjectRef, NullReferences) {
    EXPECT_TRUE(isNullRef({":1.2", "/org/a11y/atspi/null"}));
    EXPECT_TRUE(isNullRef({"", "/x"}));
    EXPECT_TRUE(isNullRef({":1.2", ""}));
    EXPECT_FALSE(isNullRef({":1.2", "/x"}));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
