// The accessibility names the tool knows, for the scene check.
#include "platform/sim/vocabulary.h"

#include <algorithm>
#include <array>
#include <vector>

namespace drovane::sim::detail {

namespace {

// macOS's roles, then the names the Linux backend gives roles macOS lacks.
constexpr std::string_view kRoles[] = {
    "AXApplication", "AXBrowser", "AXBusyIndicator", "AXButton", "AXCell", "AXCheckBox",
    "AXColorWell", "AXColumn", "AXComboBox", "AXDateField", "AXDisclosureTriangle",
    "AXDockItem", "AXDrawer", "AXGrid", "AXGroup", "AXGrowArea", "AXHandle", "AXHeading",
    "AXHelpTag", "AXImage", "AXIncrementor", "AXLayoutArea", "AXLayoutItem",
    "AXLevelIndicator", "AXLink", "AXList", "AXMatte", "AXMenu", "AXMenuBar", "AXMenuBarItem",
    "AXMenuButton", "AXMenuItem", "AXOutline", "AXPage", "AXPopover", "AXPopUpButton",
    "AXProgressIndicator", "AXRadioButton", "AXRadioGroup", "AXRelevanceIndicator", "AXRow",
    "AXRuler", "AXRulerMarker", "AXScrollArea", "AXScrollBar", "AXSheet", "AXSlider",
    "AXSplitGroup", "AXSplitter", "AXStaticText", "AXSystemWide", "AXTabGroup", "AXTable",
    "AXTextArea", "AXTextField", "AXTimeField", "AXToolbar", "AXUnknown", "AXValueIndicator",
    "AXWebArea", "AXWindow",
    // Linux only.
    "AXArrow", "AXAudio", "AXCalendar", "AXCanvas", "AXCaption", "AXChart", "AXColumnHeader",
    "AXComment", "AXDesktopFrame", "AXDesktopIcon", "AXDirectoryPane", "AXDocumentEmail",
    "AXDocumentFrame", "AXDocumentPresentation", "AXDocumentSpreadsheet", "AXDrawingArea",
    "AXEmbedded", "AXExtended", "AXFileChooser", "AXFocusTraversable", "AXFontChooser",
    "AXGlassPane", "AXHtmlContainer", "AXImageMap", "AXInfoBar", "AXInputMethodWindow",
    "AXInternalFrame", "AXLayeredPane", "AXMath", "AXMathFraction", "AXMathRoot",
    "AXNotification", "AXOptionPane", "AXRating", "AXRedundantObject", "AXRootPane",
    "AXRowHeader", "AXSeparator", "AXStatusBar", "AXTableColumnHeader", "AXTableRowHeader",
    "AXTitleBar", "AXVideo",
};

constexpr std::string_view kActions[] = {
    "AXPress",          "AXShowMenu",         "AXRaise",          "AXPick",
    "AXOpen",           "AXConfirm",          "AXCancel",         "AXIncrement",
    "AXDecrement",      "AXScrollUpByPage",   "AXScrollDownByPage", "AXScrollLeftByPage",
    "AXScrollRightByPage", "AXScrollToVisible", "AXShowAlternateUI", "AXShowDefaultUI",
};

constexpr AttributeShape kAttributes[] = {
    {"AXRole", Shape::string},
    {"AXSubrole", Shape::string},
    {"AXRoleDescription", Shape::string},
    {"AXTitle", Shape::string},
    {"AXDescription", Shape::string},
    {"AXHelp", Shape::string},
    {"AXIdentifier", Shape::string},
    {"AXFilename", Shape::string},
    {"AXValue", Shape::any},
    {"AXPosition", Shape::point},
    {"AXSize", Shape::size},
    {"AXParent", Shape::element},
    {"AXFocusedUIElement", Shape::element},
    {"AXVerticalScrollBar", Shape::element},
    {"AXHorizontalScrollBar", Shape::element},
    {"AXWindow", Shape::element},
    {"AXTopLevelUIElement", Shape::element},
    {"AXMainWindow", Shape::element},
    {"AXFocusedWindow", Shape::element},
    {"AXChildren", Shape::elementList},
    {"AXWindows", Shape::elementList},
    {"AXVisibleChildren", Shape::elementList},
    {"AXSelectedChildren", Shape::elementList},
    {"AXRows", Shape::elementList},
    {"AXSelectedRows", Shape::elementList},
    {"AXColumns", Shape::elementList},
    {"AXFrontmost", Shape::boolean},
    {"AXSelected", Shape::boolean},
    {"AXFocused", Shape::boolean},
    {"AXEnabled", Shape::boolean},
    {"AXMain", Shape::boolean},
    {"AXMinimized", Shape::boolean},
    {"AXHidden", Shape::boolean},
    {"AXExpanded", Shape::boolean},
};

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits (insert, delete, replace, any case) from a to b, counted up to `limit`.
size_t distance(std::string_view a, std::string_view b, size_t limit) {
    if (a.size() > b.size() + limit || b.size() > a.size() + limit) return limit + 1;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t replace = diagonal + (lowered(a[i - 1]) == lowered(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::span<const std::string_view> knownRoles() { return kRoles; }
std::span<const std::string_view> knownActions() { return kActions; }
std::span<const AttributeShape> knownAttributes() { return kAttributes; }

std::string_view likelyMeant(std::string_view name, std::span<const std::string_view> known) {
    // Short names are too close to each other to guess between.
    constexpr size_t kShortest = 6;
    const size_t limit = name.size() < kShortest ? 0 : 2;
    std::string_view best;
    size_t bestDistance = limit + 1;
    for (std::string_view candidate : known) {
        if (candidate == name) return {};
        const size_t d = distance(name, candidate, limit);
        const bool sameLetters = d == 0;
        if (sameLetters || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return bestDistance <= limit ? best : std::string_view();
}

}  // namespace drovane::sim::detail
