// Without an accessibility bus, every query fails at once and the desktop
// is not trusted: a bus that never answered, and one that went away.
#include <gtest/gtest.h>

#include "platform/linux/fake_peer.h"

namespace drovane::platform::linux_desktop::fake {
namespace {

TEST(NoBus, EveryQueryFailsAtOnce) {
    struct Case {
        const char* what;
        bool connectedFirst;
    };
    const Case cases[] = {{"no bus at the address", false}, {"the bus went away", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateBus bus;
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        useBus(c.connectedFirst ? bus.address() : "unix:path=/nonexistent/drovane-test");
        if (c.connectedFirst) {
            ASSERT_NE(accessibilityBus(), nullptr);
        }
        bus.stop();
        const ElementRef application = axApplication(getpid());
        for (const Read& read : readAll(application, kRecord)) EXPECT_NE(read.error, AxError::success);
        ElementRef hit;
        EXPECT_NE(axElementAtPosition(application, 5, 5, &hit), AxError::success);
        EXPECT_FALSE(hit);
        EXPECT_FALSE(axIsProcessTrusted());
        dropAccessibilityBus();
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop::fake
