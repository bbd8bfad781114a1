// The press, open and menu actions: the chain under a point tried innermost
// first.
#include "ax/actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/operation.h"

namespace drovane {

namespace {

bool isRowOrCell(std::string_view role) {
    return role.find("Row") != std::string_view::npos ||
           role.find("Cell") != std::string_view::npos;
}

// The elements of the chain that are rows or cells, in chain order. Pure
// reads, so every role is read in one round trip.
std::vector<ElementRef> rowsAndCells(std::span<const ElementRef> chain) {
    const std::string_view names[] = {"AXRole"};
    const Reads roles = readMany(chain, names);
    std::vector<ElementRef> found;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (isRowOrCell(stringFrom(roles[i]))) found.push_back(chain[i]);
    }
    return found;
}

}  // namespace

bool axPerform(std::span<const ElementRef> elements, std::string_view action) {
    // Names are read element by element: a refused action may still have
    // changed what the next element offers.
    for (const ElementRef& element : elements) {
        const std::vector<std::string> actions = axActions(element);
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) continue;
        if (platform::axPerformAction(element, action) == platform::AxError::success) return true;
    }
    return false;
}

bool axSelectRow(std::span<const ElementRef> elements) {
    const platform::Value selected(true);
    for (const ElementRef& element : elements) {
        if (!isRowOrCell(axString(element, "AXRole"))) continue;
        if (platform::axSetAttribute(element, "AXSelected", selected) == platform::AxError::success)
            return true;
    }
    return false;
}

bool axClick(int32_t pid, Point at, std::optional<Point> window) {
    const platform::Operation operation;
    const Chain chain = axChainAt(pid, at, window);
    if (chain.empty()) return false;
    if (axPerform(chain, "AXPress")) return true;
    const bool selected = axSelectRow(chain);
    // Opened even when the selection took: a row that opens on a click wants both.
    const bool opened = axPerform(rowsAndCells(chain), "AXOpen");
    if (selected || opened) return true;
    return axPerform(chain, "AXPick");
}

bool axDoubleClick(int32_t pid, Point at, std::optional<Point> window) {
    const platform::Operation operation;
    const Chain chain = axChainAt(pid, at, window);
    if (chain.empty()) return false;
    axSelectRow(chain);
    return axPerform(chain, "AXOpen") || axPerform(chain, "AXPress") ||
           axPerform(chain, "AXConfirm");
}

bool axShowMenu(int32_t pid, Point at, std::optional<Point> window) {
    const platform::Operation operation;
    const Chain chain = axChainAt(pid, at, window);
    if (chain.empty()) return false;
    // The row under the point is selected first, so its menu is the one shown.
    axSelectRow(chain);
    return axPerform(chain, "AXShowMenu");
}

}  // namespace drovane
