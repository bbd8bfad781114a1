// The role table against the AT-SPI2 names and the common roles.
#include "platform/linux/atspi/roles.h"

#include <gtest/gtest.h>

#include <string>

namespace drovane::platform::linux_desktop {
namespace {

// "layered pane" -> "AXLayeredPane".
std::string derivedName(std::string_view atspi) {
    std::string out = "AX";
    bool upper = true;
    for (char c : atspi) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        out.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        upper = false;
    }
    return out;
}

TEST(AtspiRoles, DerivedNamesFollowTheAtspiName) {
    size_t count = 0;
    const RoleName* table = roleTable(&count);
    for (size_t i = 0; i < count; ++i) {
        if (table[i].derived) {
            EXPECT_EQ(table[i].mac, derivedName(table[i].atspi)) << table[i].atspi;
        }
        EXPECT_TRUE(table[i].mac.starts_with("AX")) << table[i].atspi;
    }
}

TEST(AtspiRoles, MacNamesOfCommonRoles) {
    struct Case {
        uint32_t role;
        bool multiLine;
        std::string_view mac;
    };
    // Numbers as in at-spi2-core's AtspiRole.
    const Case cases[] = {
        {43, false, "AXButton"},      {62, false, "AXCheckBox"},   {23, false, "AXWindow"},
        {16, false, "AXWindow"},      {2, false, "AXWindow"},      {69, false, "AXWindow"},
        {75, false, "AXApplication"}, {79, false, "AXTextField"},  {40, false, "AXTextField"},
        {61, false, "AXTextField"},   {61, true, "AXTextArea"},    {94, true, "AXTextArea"},
        {49, false, "AXScrollArea"},  {48, false, "AXScrollBar"},  {90, false, "AXRow"},
        {32, false, "AXRow"},         {91, false, "AXRow"},        {56, false, "AXCell"},
        {55, false, "AXTable"},       {66, false, "AXOutline"},    {65, false, "AXOutline"},
        {31, false, "AXList"},        {29, false, "AXStaticText"}, {39, false, "AXGroup"},
        {20, false, "AXGroup"},       {7, false, "AXCheckBox"},    {44, false, "AXRadioButton"},
        {34, false, "AXMenuBar"},     {33, false, "AXMenu"},       {35, false, "AXMenuItem"},
        {8, false, "AXMenuItem"},     {45, false, "AXMenuItem"},   {27, false, "AXImage"},
        {26, false, "AXImage"},       {11, false, "AXComboBox"},   {51, false, "AXSlider"},
        {52, false, "AXIncrementor"}, {42, false, "AXProgressIndicator"},
        {38, false, "AXTabGroup"},    {37, false, "AXRadioButton"}, {63, false, "AXToolbar"},
        {88, false, "AXLink"},        {83, false, "AXHeading"},    {30, false, "AXLayeredPane"},
        {50, false, "AXSeparator"},   {95, false, "AXWebArea"},    {130, false, "AXCheckBox"},
        {131, false, "AXUnknown"},    {100000, false, "AXUnknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(macRole(c.role, c.multiLine), c.mac) << c.role;
}

TEST(AtspiRoles, GroupsOfRoles) {
    for (uint32_t role : {2U, 9U, 16U, 19U, 22U, 23U, 69U}) EXPECT_TRUE(isWindowRole(role)) << role;
    for (uint32_t role : {28U, 39U, 43U, 75U}) EXPECT_FALSE(isWindowRole(role)) << role;
    EXPECT_EQ(valueKindOf(79), ValueKind::text);
    EXPECT_EQ(valueKindOf(61), ValueKind::text);
    EXPECT_EQ(valueKindOf(48), ValueKind::fraction);
    EXPECT_EQ(valueKindOf(51), ValueKind::number);
    EXPECT_EQ(valueKindOf(7), ValueKind::checked);
    EXPECT_EQ(valueKindOf(29), ValueKind::none);  // a label's text is its title
    EXPECT_TRUE(isItemRole(56));
    EXPECT_FALSE(isItemRole(43));
}

TEST(AtspiRoles, EditableTextIsAValueWhateverTheRole) {
    struct Case {
        uint32_t role;
        EditableText editable;
        ValueKind kind;
    };
    constexpr uint32_t kParagraph = 73;
    constexpr uint32_t kSection = 85;
    constexpr uint32_t kLabel = 29;
    const Case cases[] = {
        {kParagraph, EditableText::yes, ValueKind::text},     // LibreOffice's paragraphs
        {kSection, EditableText::yes, ValueKind::text},       // an editable region of a page
        {kLabel, EditableText::no, ValueKind::none},          // text, but not editable
        {atspi_role::kSlider, EditableText::yes, ValueKind::number},  // the role's own kind first
        {atspi_role::kCheckBox, EditableText::no, ValueKind::checked},
        {atspi_role::kEntry, EditableText::no, ValueKind::text},
    };
    for (const Case& c : cases) EXPECT_EQ(valueKindOf(c.role, c.editable), c.kind) << c.role;
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
