#include "ax/actions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drovane {

namespace {

bool isRowOrCell(std::string_view role) {
    return role.find("Row") != std::string_view::npos ||
           role.find("Cell") != std::string_view::npos;
}

// The elements of the chain that are rows or cells, in chain order. Pure
// reads, so every role is read in one round trip.
std::vector<Owned> rowsAndCells(std::span<const Owned> chain) {
    const std::vector<Ref> refs = refsOf(chain);
    const std::string_view names[] = {"AXRole"};
    Reads roles = readMany(refs, names);
    std::vector<Owned> found;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (isRowOrCell(stringFrom(roles[i]))) found.push_back(platform::retained(refs[i]));
    }
    return found;
}

}  // namespace

bool axPerform(std::span<const Owned> elements, std::string_view action) {
    // Names are read element by element: a refused action may still have
    // changed what the next element offers.
    for (const Owned& element : elements) {
        const std::vector<std::string> actions = axActions(element.get());
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) continue;
        if (platform::axPerformAction(element.get(), action) == platform::kSuccess) return true;
    }
    return false;
}

bool axSelectRow(std::span<const Owned> elements) {
    const platform::WriteValue selected{platform::WriteValue::Type::booleanTrue, 0, {}};
    for (const Owned& element : elements) {
        if (!isRowOrCell(axString(element.get(), "AXRole"))) continue;
        if (platform::axSetAttribute(element.get(), "AXSelected", selected) == platform::kSuccess)
            return true;
    }
    return false;
}

bool axClick(int32_t pid, double x, double y, std::optional<double> winX,
             std::optional<double> winY) {
    const Chain chain = axChainAt(pid, x, y, winX, winY);
    if (chain.empty()) return false;
    if (axPerform(chain, "AXPress")) return true;
    const bool selected = axSelectRow(chain);
    // Opened even when the selection took: a row that opens on a click wants both.
    const bool opened = axPerform(rowsAndCells(chain), "AXOpen");
    if (selected || opened) return true;
    return axPerform(chain, "AXPick");
}

bool axDoubleClick(int32_t pid, double x, double y, std::optional<double> winX,
                   std::optional<double> winY) {
    const Chain chain = axChainAt(pid, x, y, winX, winY);
    if (chain.empty()) return false;
    axSelectRow(chain);
    return axPerform(chain, "AXOpen") || axPerform(chain, "AXPress") ||
           axPerform(chain, "AXConfirm");
}

bool axShowMenu(int32_t pid, double x, double y, std::optional<double> winX,
                std::optional<double> winY) {
    const Chain chain = axChainAt(pid, x, y, winX, winY);
    if (chain.empty()) return false;
    // The row under the point is selected first, so its menu is the one shown.
    axSelectRow(chain);
    return axPerform(chain, "AXShowMenu");
}

}  // namespace drovane
