// Tests of opening libraries on first use and of the functions bound from
// the backend's libraries.
#include "platform/linux/loader/shared_library.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/linux/loader/sd_bus_functions.h"
#include "platform/linux/loader/xkb_functions.h"

namespace drovane::platform::linux_desktop {
namespace {

TEST(SharedLibrary, MissingLibraryIsTriedOnce) {
    SharedLibrary absent{"libdrovane-absent-for-test.so.0"};
    EXPECT_EQ(openedLibrary(absent), nullptr);
    EXPECT_TRUE(absent.tried);
    EXPECT_EQ(openedLibrary(absent), nullptr);
    EXPECT_EQ(symbolAddress(nullptr, "getpid"), nullptr);
}

TEST(SharedLibrary, BindsFunctionsItHas) {
    SharedLibrary libc{"libc.so.6"};
    void* handle = openedLibrary(libc);
    ASSERT_NE(handle, nullptr);
    decltype(&::getpid) pid = nullptr;
    ASSERT_TRUE(bindFunction(handle, "getpid", pid));
    EXPECT_EQ(pid(), ::getpid());
    EXPECT_FALSE(bindFunction(handle, "drovane_no_such_function", pid));
    EXPECT_EQ(pid, nullptr);
}

// The build machine has the libraries the backend loads (their headers
// come with them), so both sets of functions are complete here.
TEST(LoadedFunctions, SdBusIsComplete) { EXPECT_TRUE(sdBusFunctions().usable); }

TEST(LoadedFunctions, XkbIsCompleteAndAnswers) {
    ASSERT_TRUE(xkbFunctions().usable);
    EXPECT_EQ(xkb_utf32_to_keysym(U'a'), static_cast<xkb_keysym_t>(XKB_KEY_a));
    EXPECT_EQ(xkb_keysym_to_utf32(XKB_KEY_a), static_cast<uint32_t>(U'a'));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
