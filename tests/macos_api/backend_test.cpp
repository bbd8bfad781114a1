// The macOS backend run against the stand-in of tests/macos_api/fake: the
// calls on single elements, activation, and the one place AppKit is asked
// for. What macOS itself answers is not tested here. The conversions, reads,
// writes, events and the window list have tests of their own beside this.
#include <vector>

#include "backend_fixture.h"
#include "platform/macos/element.h"
#include "platform/platform.h"
#include "value_text.h"

namespace drovane {
namespace {

using platform::AxError;
using platform::ElementRef;
using platform::Value;

constexpr AXError kCannotComplete = static_cast<AXError>(-25204);

TEST_F(MacosBackend, MakesApplicationElements) {
    const ElementRef application = platform::axApplication(812);
    EXPECT_EQ(textOf(Value(application)), "element(application)");
    EXPECT_TRUE(platform::axIsProcessTrusted());
    // The stand-in runtime knows no NSRunningApplication.
    EXPECT_FALSE(platform::activateApplication(812));
}

TEST_F(MacosBackend, PerformsActions) {
    const ElementRef window = platform::macos::retainElement(keep(fake::element("window")));
    EXPECT_EQ(platform::axPerformAction(window, "AXRaise"), AxError::success);
    EXPECT_EQ(platform::axPerformAction(nullptr, "AXRaise"), AxError::illegalArgument);
    EXPECT_EQ(platform::axPerformAction(window, "AX\xFF"), AxError::illegalArgument);
    EXPECT_EQ(fake::calls().actions, 1);
}

TEST_F(MacosBackend, HitTestsSetTheElementOnSuccessOnly) {
    const ElementRef application = platform::axApplication(812);
    const AXUIElementRef button = keep(fake::element("button"));
    const ElementRef before = platform::macos::retainElement(keep(fake::element("before")));

    ElementRef hit = before;
    fake::setHit(kAXErrorSuccess, button);
    EXPECT_EQ(platform::axElementAtPosition(application, 10.5f, 20.f, &hit), AxError::success);
    EXPECT_EQ(textOf(Value(hit)), "element(button)");

    // An element handed out with an error is released, not passed on.
    hit = before;
    fake::setHit(kCannotComplete, button);
    EXPECT_EQ(platform::axElementAtPosition(application, 1, 2, &hit), AxError::cannotComplete);
    EXPECT_EQ(hit, before);

    EXPECT_EQ(platform::axElementAtPosition(nullptr, 1, 2, &hit), AxError::illegalArgument);
    EXPECT_EQ(platform::axElementAtPosition(application, 1, 2, nullptr),
              AxError::illegalArgument);
}

// AppKit costs start-up, and only activation needs it: nothing else the
// backend does may ask for it.
TEST_F(MacosBackend, AsksForAppKitOnlyToActivate) {
    const ElementRef application = platform::axApplication(812);
    const AXUIElementRef window = keep(fake::element("window"));
    fake::setAttribute(window, "AXRole", keep(fake::string(u"AXWindow")));
    const ElementRef elements[] = {platform::macos::retainElement(window)};
    const std::string_view names[] = {"AXRole", "AXTitle"};
    std::vector<platform::Read> reads(2);
    platform::readBatch(elements, names, reads);
    EXPECT_EQ(platform::axPerformAction(elements[0], "AXRaise"), AxError::success);
    EXPECT_EQ(platform::axSetAttribute(application, "AXFrontmost", Value(true)), AxError::success);
    EXPECT_TRUE(platform::windowList());
    const platform::InputEvent move{.type = platform::EventType::mouseMoved};
    EXPECT_TRUE(platform::postEvents({&move, 1}, platform::Target{}));
    EXPECT_TRUE(platform::pointerPosition());
    EXPECT_TRUE(platform::axIsProcessTrusted());
    EXPECT_EQ(fake::calls().appKitLoads, 0);

    platform::activateApplication(812);
    EXPECT_EQ(fake::calls().appKitLoads, 1);
}

}  // namespace
}  // namespace drovane
