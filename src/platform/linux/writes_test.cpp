// Actions and writes reach the fake application as AT-SPI2 calls.
#include <gtest/gtest.h>

#include "platform/linux/fake_peer.h"
#include "platform/operation.h"

namespace drovane::platform::linux_desktop::fake {
namespace {

// The button and the entry of the fake application's window.
std::vector<ElementRef> windowChildren() {
    const ElementRef window = windowOf(axApplication(getpid()));
    if (!window) return {};
    const std::string_view children[] = {"AXChildren"};
    return elementsIn(readAll(window, children)[0]);
}

TEST_F(FakePeer, ActionsAndWritesReachTheApplication) {
    const Operation operation;
    const std::vector<ElementRef> kids = windowChildren();
    ASSERT_EQ(kids.size(), 2U);
    const ElementRef& button = kids[0];
    const ElementRef& entry = kids[1];
    EXPECT_EQ(axPerformAction(button, "AXPress"), AxError::success);
    EXPECT_TRUE(application().recorded().has("DoAction /b"));

    struct Case {
        const char* what;
        const ElementRef& element;
        std::string_view name;
        Value value;
        AxError error;
    };
    const Case cases[] = {
        {"text into an entry", entry, "AXValue", Value("hi 👋"), AxError::success},
        {"text into a button", button, "AXValue", Value("x"), AxError::attributeUnsupported},
        {"a flag as a value", entry, "AXValue", Value(true), AxError::illegalArgument},
        {"an unknown attribute", button, "AXNothing", Value(true), AxError::attributeUnsupported},
        {"focus taken away", button, "AXFocused", Value(false), AxError::illegalArgument},
    };
    for (const Case& c : cases) EXPECT_EQ(axSetAttribute(c.element, c.name, c.value), c.error) << c.what;
    EXPECT_TRUE(application().recorded().has("text hi 👋"));
    EXPECT_EQ(axPerformAction(button, "AXShowMenu"), AxError::actionUnsupported);
    EXPECT_EQ(axPerformAction(ElementRef(), "AXPress"), AxError::illegalArgument);
}

TEST_F(FakePeer, TextThatSetTextContentsLeftUnchangedIsReplaced) {
    const Operation operation;
    const std::vector<ElementRef> kids = windowChildren();
    ASSERT_EQ(kids.size(), 2U);
    application().setMood(Mood::ignoresSetText);
    EXPECT_EQ(axSetAttribute(kids[1], "AXValue", Value("written")), AxError::success);
    EXPECT_TRUE(application().recorded().has("DeleteText /e"));
    EXPECT_TRUE(application().recorded().has("InsertText /e"));
    const std::string_view value[] = {"AXValue"};
    const std::vector<Read> reads = readAll(kids[1], value);
    const std::string* held = stringIn(reads[0].value);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, "written");
}

}  // namespace
}  // namespace drovane::platform::linux_desktop::fake
