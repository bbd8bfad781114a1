// The role table, indexed by AT-SPI2 role number, and the role groups.
#include "platform/linux/atspi/roles.h"

#include <array>
#include <iterator>

namespace drovane::platform::linux_desktop {

namespace {

constexpr bool kDerived = true;

// Indexed by AtspiRole (at-spi2-core's atspi-constants.h); the order is the
// enum's, which only ever grows at the end. A role that macOS names itself
// gets that name; one that it has none for gets "AX" and the AT-SPI name in
// upper camel case, so a host can still tell it apart.
constexpr RoleName kRoles[] = {
    {"invalid", "AXUnknown"},
    {"accelerator label", "AXStaticText"},
    {"alert", "AXWindow"},
    {"animation", "AXImage"},
    {"arrow", "AXArrow", kDerived},
    {"calendar", "AXCalendar", kDerived},
    {"canvas", "AXCanvas", kDerived},
    {"check box", "AXCheckBox"},
    {"check menu item", "AXMenuItem"},
    {"color chooser", "AXColorWell"},
    {"column header", "AXColumnHeader", kDerived},
    {"combo box", "AXComboBox"},
    {"date editor", "AXDateField"},
    {"desktop icon", "AXDesktopIcon", kDerived},
    {"desktop frame", "AXDesktopFrame", kDerived},
    {"dial", "AXSlider"},
    {"dialog", "AXWindow"},
    {"directory pane", "AXDirectoryPane", kDerived},
    {"drawing area", "AXDrawingArea", kDerived},
    {"file chooser", "AXFileChooser", kDerived},
    {"filler", "AXGroup"},
    {"focus traversable", "AXFocusTraversable", kDerived},
    {"font chooser", "AXFontChooser", kDerived},
    {"frame", "AXWindow"},
    {"glass pane", "AXGlassPane", kDerived},
    {"html container", "AXHtmlContainer", kDerived},
    {"icon", "AXImage"},
    {"image", "AXImage"},
    {"internal frame", "AXInternalFrame", kDerived},
    {"label", "AXStaticText"},
    {"layered pane", "AXLayeredPane", kDerived},
    {"list", "AXList"},
    {"list item", "AXRow"},
    {"menu", "AXMenu"},
    {"menu bar", "AXMenuBar"},
    {"menu item", "AXMenuItem"},
    {"option pane", "AXOptionPane", kDerived},
    {"page tab", "AXRadioButton"},
    {"page tab list", "AXTabGroup"},
    {"panel", "AXGroup"},
    {"password text", "AXTextField"},
    {"popup menu", "AXMenu"},
    {"progress bar", "AXProgressIndicator"},
    {"push button", "AXButton"},
    {"radio button", "AXRadioButton"},
    {"radio menu item", "AXMenuItem"},
    {"root pane", "AXRootPane", kDerived},
    {"row header", "AXRowHeader", kDerived},
    {"scroll bar", "AXScrollBar"},
    {"scroll pane", "AXScrollArea"},
    {"separator", "AXSeparator", kDerived},
    {"slider", "AXSlider"},
    {"spin button", "AXIncrementor"},
    {"split pane", "AXSplitGroup"},
    {"status bar", "AXStatusBar", kDerived},
    {"table", "AXTable"},
    {"table cell", "AXCell"},
    {"table column header", "AXTableColumnHeader", kDerived},
    {"table row header", "AXTableRowHeader", kDerived},
    {"tearoff menu item", "AXMenuItem"},
    {"terminal", "AXTextArea"},
    {"text", "AXTextArea"},
    {"toggle button", "AXCheckBox"},
    {"tool bar", "AXToolbar"},
    {"tool tip", "AXHelpTag"},
    {"tree", "AXOutline"},
    {"tree table", "AXOutline"},
    {"unknown", "AXUnknown"},
    {"viewport", "AXGroup"},
    {"window", "AXWindow"},
    {"extended", "AXExtended", kDerived},
    {"header", "AXGroup"},
    {"footer", "AXGroup"},
    {"paragraph", "AXGroup"},
    {"ruler", "AXRuler"},
    {"application", "AXApplication"},
    {"autocomplete", "AXComboBox"},
    {"editbar", "AXTextField"},
    {"embedded", "AXEmbedded", kDerived},
    {"entry", "AXTextField"},
    {"chart", "AXChart", kDerived},
    {"caption", "AXCaption", kDerived},
    {"document frame", "AXDocumentFrame", kDerived},
    {"heading", "AXHeading"},
    {"page", "AXPage", kDerived},
    {"section", "AXGroup"},
    {"redundant object", "AXRedundantObject", kDerived},
    {"form", "AXGroup"},
    {"link", "AXLink"},
    {"input method window", "AXInputMethodWindow", kDerived},
    {"table row", "AXRow"},
    {"tree item", "AXRow"},
    {"document spreadsheet", "AXDocumentSpreadsheet", kDerived},
    {"document presentation", "AXDocumentPresentation", kDerived},
    {"document text", "AXTextArea"},
    {"document web", "AXWebArea"},
    {"document email", "AXDocumentEmail", kDerived},
    {"comment", "AXComment", kDerived},
    {"list box", "AXList"},
    {"grouping", "AXGroup"},
    {"image map", "AXImageMap"},
    {"notification", "AXNotification", kDerived},
    {"info bar", "AXInfoBar", kDerived},
    {"level bar", "AXLevelIndicator"},
    {"title bar", "AXTitleBar", kDerived},
    {"block quote", "AXGroup"},
    {"audio", "AXAudio", kDerived},
    {"video", "AXVideo", kDerived},
    {"definition", "AXGroup"},
    {"article", "AXGroup"},
    {"landmark", "AXGroup"},
    {"log", "AXGroup"},
    {"marquee", "AXGroup"},
    {"math", "AXMath", kDerived},
    {"rating", "AXRating", kDerived},
    {"timer", "AXGroup"},
    {"static", "AXStaticText"},
    {"math fraction", "AXMathFraction", kDerived},
    {"math root", "AXMathRoot", kDerived},
    {"subscript", "AXGroup"},
    {"superscript", "AXGroup"},
    {"description list", "AXList"},
    {"description term", "AXGroup"},
    {"description value", "AXGroup"},
    {"footnote", "AXGroup"},
    {"content deletion", "AXGroup"},
    {"content insertion", "AXGroup"},
    {"mark", "AXGroup"},
    {"suggestion", "AXGroup"},
    {"push button menu", "AXMenuButton"},
    {"switch", "AXCheckBox"},
};

static_assert(std::size(kRoles) == atspi_role::kSwitch + 1);
static_assert(kRoles[atspi_role::kFrame].atspi == "frame");
static_assert(kRoles[atspi_role::kApplication].atspi == "application");
static_assert(kRoles[atspi_role::kEntry].atspi == "entry");
static_assert(kRoles[atspi_role::kTableRow].atspi == "table row");
static_assert(kRoles[atspi_role::kLevelBar].atspi == "level bar");

}  // namespace

const RoleName* roleTable(size_t* count) {
    *count = std::size(kRoles);
    return kRoles;
}

std::string_view macRole(uint32_t role, bool multiLine) {
    // GTK 3 gives one-line entries and text views the same role; only the
    // state tells a field from an area.
    if (role == atspi_role::kText && !multiLine) return "AXTextField";
    // Roles newer than the table have no name yet.
    if (role >= std::size(kRoles)) return "AXUnknown";
    return kRoles[role].mac;
}

bool isWindowRole(uint32_t role) {
    switch (role) {
        case atspi_role::kAlert:
        case atspi_role::kColorChooser:
        case atspi_role::kDialog:
        case atspi_role::kFileChooser:
        case atspi_role::kFontChooser:
        case atspi_role::kFrame:
        case atspi_role::kWindow:
            return true;
        default:
            return false;
    }
}

ValueKind valueKindOf(uint32_t role) {
    switch (role) {
        case atspi_role::kEntry:
        case atspi_role::kPasswordText:
        case atspi_role::kText:
        case atspi_role::kDocumentText:
        case atspi_role::kTerminal:
        case atspi_role::kEditbar:
            return ValueKind::text;
        case atspi_role::kSlider:
        case atspi_role::kDial:
        case atspi_role::kSpinButton:
        case atspi_role::kProgressBar:
        case atspi_role::kLevelBar:
            return ValueKind::number;
        case atspi_role::kScrollBar:
            return ValueKind::fraction;
        case atspi_role::kCheckBox:
        case atspi_role::kToggleButton:
        case atspi_role::kSwitch:
        case atspi_role::kRadioButton:
        case atspi_role::kCheckMenuItem:
        case atspi_role::kRadioMenuItem:
            return ValueKind::checked;
        default:
            return ValueKind::none;
    }
}

ValueKind valueKindOf(uint32_t role, EditableText editable) {
    const ValueKind kind = valueKindOf(role);
    return kind == ValueKind::none && editable == EditableText::yes ? ValueKind::text : kind;
}

bool isItemRole(uint32_t role) {
    return role == atspi_role::kTableCell || role == atspi_role::kTableRow ||
           role == atspi_role::kTreeItem || role == atspi_role::kListItem;
}

}  // namespace drovane::platform::linux_desktop
