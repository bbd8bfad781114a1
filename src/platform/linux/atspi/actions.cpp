// The table of raw action names and the rule for "activate".
#include "platform/linux/atspi/actions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/linux/atspi/roles.h"

namespace drovane::platform::linux_desktop {

namespace {

// Toolkits differ in case ("click" in GTK, "Press" in Qt).
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kFixed = {{
    {"click", "AXPress"},
    {"press", "AXPress"},
    {"jump", "AXPress"},
    {"toggle", "AXPress"},
    // Chromium: a check box offers the one of check and uncheck that
    // toggles it, other elements their default action.
    {"check", "AXPress"},
    {"uncheck", "AXPress"},
    {"dodefault", "AXPress"},
    // Chromium's pop-up buttons (the app menu, bookmark folders) open by
    // their default action.
    {"open", "AXPress"},
    {"showcontextmenu", "AXShowMenu"},
    // Chromium's documents scroll by a page with these.
    {"scrollup", "AXScrollUpByPage"},
    {"scrollbackward", "AXScrollUpByPage"},
    {"scrolldown", "AXScrollDownByPage"},
    {"scrollforward", "AXScrollDownByPage"},
    {"scrollleft", "AXScrollLeftByPage"},
    {"scrollright", "AXScrollRightByPage"},
    {"menu", "AXShowMenu"},
    {"popup", "AXShowMenu"},
    {"popup menu", "AXShowMenu"},
    {"showmenu", "AXShowMenu"},
    {"show menu", "AXShowMenu"},
    {"context menu", "AXShowMenu"},
    {"increase", "AXIncrement"},
    {"increment", "AXIncrement"},
    {"decrease", "AXDecrement"},
    {"decrement", "AXDecrement"},
    {"cancel", "AXCancel"},
    {"confirm", "AXConfirm"},
}};

}  // namespace

std::string macAction(std::string_view raw, uint32_t role) {
    // "activate" is a press on a button but the double-click of a row or a
    // cell (GTK's row-activated) and the Return key of an entry: there it is
    // what macOS calls confirming, so a single click does not open a row.
    if (sameLetters(raw, "activate")) {
        const bool confirms = isItemRole(role) || valueKindOf(role) == ValueKind::text;
        return confirms ? "AXConfirm" : "AXPress";
    }
    for (const auto& [name, mac] : kFixed) {
        if (sameLetters(raw, name)) return std::string(mac);
    }
    return std::string(raw);
}

std::vector<std::string> macActions(std::span<const std::string> raw, uint32_t role) {
    std::vector<std::string> names;
    names.reserve(raw.size());
    for (const std::string& name : raw) {
        std::string mac = macAction(name, role);
        if (std::find(names.begin(), names.end(), mac) == names.end()) names.push_back(std::move(mac));
    }
    return names;
}

}  // namespace drovane::platform::linux_desktop
