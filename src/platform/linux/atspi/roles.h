// AT-SPI2 roles as the core knows them: macOS role names, and the few role
// groups that decide which live calls an element's attributes need.
#pragma once

#include <cstdint>
#include <string_view>

namespace drovane::platform::linux_desktop {

// AT-SPI role numbers (AtspiRole) that the accessibility side treats apart.
namespace atspi_role {
inline constexpr uint32_t kAlert = 2;
inline constexpr uint32_t kCheckBox = 7;
inline constexpr uint32_t kCheckMenuItem = 8;
inline constexpr uint32_t kColorChooser = 9;
inline constexpr uint32_t kDial = 15;
inline constexpr uint32_t kDialog = 16;
inline constexpr uint32_t kFileChooser = 19;
inline constexpr uint32_t kFontChooser = 22;
inline constexpr uint32_t kFrame = 23;
inline constexpr uint32_t kListItem = 32;
inline constexpr uint32_t kPasswordText = 40;
inline constexpr uint32_t kProgressBar = 42;
inline constexpr uint32_t kRadioButton = 44;
inline constexpr uint32_t kRadioMenuItem = 45;
inline constexpr uint32_t kScrollBar = 48;
inline constexpr uint32_t kScrollPane = 49;
inline constexpr uint32_t kSlider = 51;
inline constexpr uint32_t kSpinButton = 52;
inline constexpr uint32_t kTableCell = 56;
inline constexpr uint32_t kTerminal = 60;
inline constexpr uint32_t kText = 61;
inline constexpr uint32_t kToggleButton = 62;
inline constexpr uint32_t kWindow = 69;
inline constexpr uint32_t kApplication = 75;
inline constexpr uint32_t kEditbar = 77;
inline constexpr uint32_t kEntry = 79;
inline constexpr uint32_t kTableRow = 90;
inline constexpr uint32_t kTreeItem = 91;
inline constexpr uint32_t kDocumentText = 94;
inline constexpr uint32_t kLevelBar = 103;
inline constexpr uint32_t kSwitch = 130;
}  // namespace atspi_role

// One row of the role table: the AT-SPI role's own name and the macOS role
// the core sees. `derived` marks a name made from the AT-SPI name because
// macOS has no counterpart ("layered pane" -> "AXLayeredPane").
struct RoleName {
    std::string_view atspi;
    std::string_view mac;
    bool derived = false;
};

// The table, indexed by AT-SPI role number.
const RoleName* roleTable(size_t* count);

// The macOS role of an AT-SPI role. `multiLine` matters only for the plain
// text role, which GTK 3 gives to both one-line entries and text views.
std::string_view macRole(uint32_t role, bool multiLine);

// Roles whose element is a top-level window when it is a child of the
// application ("AXWindows" lists these).
bool isWindowRole(uint32_t role);

// What "AXValue" reads for an element of a role.
enum class ValueKind : uint8_t { none, text, number, fraction, checked };
ValueKind valueKindOf(uint32_t role);
// The same for an element known to have (or not) both the EditableText and
// the Text interface: editable text is a value whatever its role
// (LibreOffice's paragraphs, editable panels and sections of web pages).
enum class EditableText : bool { no = false, yes = true };
ValueKind valueKindOf(uint32_t role, EditableText editable);

// Rows and cells: where an "activate" action means opening, not pressing.
bool isItemRole(uint32_t role);

}  // namespace drovane::platform::linux_desktop
