// Raw action names of both toolkits as macOS names, each once.
#include "platform/linux/atspi/actions.h"

#include <gtest/gtest.h>

#include "platform/linux/atspi/roles.h"

namespace drovane::platform::linux_desktop {
namespace {

constexpr uint32_t kButton = 43;  // push button
constexpr uint32_t kCell = atspi_role::kTableCell;
constexpr uint32_t kEntry = atspi_role::kText;
constexpr uint32_t kCheckBox = atspi_role::kCheckBox;
constexpr uint32_t kDocument = 95;  // document web

TEST(AtspiActions, RawNamesBecomeMacNames) {
    struct Case {
        std::string_view raw;
        uint32_t role;
        std::string_view mac;
    };
    const Case cases[] = {
        {"click", kButton, "AXPress"},
        {"Press", kButton, "AXPress"},  // Qt's case
        {"press", kButton, "AXPress"},
        {"toggle", kButton, "AXPress"},
        {"activate", kButton, "AXPress"},
        {"activate", kCell, "AXConfirm"},  // a row's double click, not its click
        {"activate", kEntry, "AXConfirm"},  // Return in a field
        {"menu", kCell, "AXShowMenu"},
        {"ShowMenu", kButton, "AXShowMenu"},
        {"popup", kButton, "AXShowMenu"},
        {"Increase", kButton, "AXIncrement"},
        {"decrease", kButton, "AXDecrement"},
        {"increment", kButton, "AXIncrement"},  // a spin button's, in GTK 3
        {"decrement", kButton, "AXDecrement"},
        {"expand or contract", kCell, "expand or contract"},
        {"edit", kCell, "edit"},
        {"SetFocus", kButton, "SetFocus"},
        {"", kButton, ""},
        // Chromium's names
        {"check", kCheckBox, "AXPress"},
        {"uncheck", kCheckBox, "AXPress"},
        {"doDefault", kButton, "AXPress"},
        {"open", kButton, "AXPress"},
        {"showContextMenu", kButton, "AXShowMenu"},
        {"scrollUp", kDocument, "AXScrollUpByPage"},
        {"scrollBackward", kDocument, "AXScrollUpByPage"},
        {"scrollDown", kDocument, "AXScrollDownByPage"},
        {"scrollForward", kDocument, "AXScrollDownByPage"},
        {"scrollLeft", kDocument, "AXScrollLeftByPage"},
        {"scrollRight", kDocument, "AXScrollRightByPage"},
        {"scrollToMakeVisible", kDocument, "scrollToMakeVisible"},
    };
    for (const Case& c : cases) EXPECT_EQ(macAction(c.raw, c.role), c.mac) << c.raw;
}

TEST(AtspiActions, EachMacNameOnceInOrder) {
    const std::vector<std::string> raw = {"click", "press", "menu", "activate", "edit", "popup"};
    EXPECT_EQ(macActions(raw, kButton), (std::vector<std::string>{"AXPress", "AXShowMenu", "edit"}));
    EXPECT_EQ(macActions(raw, kCell),
              (std::vector<std::string>{"AXPress", "AXShowMenu", "AXConfirm", "edit"}));
    EXPECT_TRUE(macActions({}, kButton).empty());
    // Chromium's document: four names, two page actions.
    const std::vector<std::string> document = {"scrollBackward", "scrollForward", "scrollUp", "scrollDown"};
    EXPECT_EQ(macActions(document, kDocument),
              (std::vector<std::string>{"AXScrollUpByPage", "AXScrollDownByPage"}));
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
