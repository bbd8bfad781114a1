// Reading sway's tree: outputs hold workspaces, workspaces hold tiled
// (nodes) and floating (floating_nodes) containers, and containers with a
// pid are application windows.
#include "platform/linux/wayland/sway/tree.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace drovane::platform::linux_desktop {

namespace {

using nlohmann::json;

struct Found {
    SwayWindow window;
    bool floating = false;
    size_t order = 0;  // position in the walk that ranks it
};

double numberAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

std::string stringAt(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool rectAt(const json& node, const char* key, Rect& out) {
    const auto it = node.find(key);
    if (it == node.end() || !it->is_object()) return false;
    out = Rect{numberAt(*it, "x"), numberAt(*it, "y"), numberAt(*it, "width"), numberAt(*it, "height")};
    return true;
}

// The children of a node in the order sway last focused them: the ids in
// "focus" first, then any child it does not name.
std::vector<const json*> byFocus(const json& node, const char* key) {
    std::vector<const json*> children;
    const auto list = node.find(key);
    if (list == node.end() || !list->is_array()) return children;
    for (const json& child : *list)
        if (child.is_object()) children.push_back(&child);
    const auto focus = node.find("focus");
    if (focus == node.end() || !focus->is_array()) return children;
    auto rank = [&](const json* child) {
        const auto id = child->find("id");
        if (id == child->end()) return focus->size();
        const auto at = std::find(focus->begin(), focus->end(), *id);
        return static_cast<size_t>(at - focus->begin());
    };
    std::stable_sort(children.begin(), children.end(),
                     [&](const json* a, const json* b) { return rank(a) < rank(b); });
    return children;
}

void collect(const json& node, bool floating, std::vector<Found>& out);

void collectChildren(const json& node, bool floating, std::vector<Found>& out) {
    for (const json* child : byFocus(node, "nodes")) collect(*child, floating, out);
    // Floating containers are drawn in list order, the last on top.
    const auto list = node.find("floating_nodes");
    if (list == node.end() || !list->is_array()) return;
    for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (it->is_object()) collect(*it, true, out);
}

void collect(const json& node, bool floating, std::vector<Found>& out) {
    const std::string type = stringAt(node, "type");
    // The scratchpad's hidden workspace holds windows that are not shown.
    if (type == "workspace" && stringAt(node, "name") == "__i3_scratch") return;
    const auto pid = node.find("pid");
    if ((type == "con" || type == "floating_con") && pid != node.end() && pid->is_number_integer()) {
        const auto visible = node.find("visible");
        if (visible != node.end() && visible->is_boolean() && !visible->get<bool>()) return;
        Found found;
        found.floating = floating || type == "floating_con";
        found.order = out.size();
        SwayWindow& w = found.window;
        w.id = node.value("id", int64_t{0});
        w.pid = pid->get<int64_t>();
        w.appId = stringAt(node, "app_id");
        if (w.appId.empty()) {
            if (const auto props = node.find("window_properties"); props != node.end() && props->is_object())
                w.appId = stringAt(*props, "class");
        }
        w.title = stringAt(node, "name");
        w.xwayland = stringAt(node, "shell") == "xwayland";
        Rect rect;
        Rect inner;
        Rect deco;
        if (!rectAt(node, "rect", rect)) return;
        if (!rectAt(node, "window_rect", inner)) inner = Rect{0, 0, rect.width, rect.height};
        rectAt(node, "deco_rect", deco);
        // "rect" leaves the title bar out; the frame puts it back above.
        w.frame = Rect{rect.x, rect.y - deco.height, rect.width, rect.height + deco.height};
        w.content = Rect{rect.x + inner.x, rect.y + inner.y, inner.width, inner.height};
        const auto focused = node.find("focused");
        w.focused = focused != node.end() && focused->is_boolean() && focused->get<bool>();
        out.push_back(std::move(found));
        return;
    }
    collectChildren(node, floating, out);
}

}  // namespace

std::vector<SwayWindow> windowsOfTree(std::string_view text) {
    const json tree = json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) return {};
    std::vector<Found> found;
    collect(tree, false, found);
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.window.focused != b.window.focused) return a.window.focused;
        if (a.floating != b.floating) return a.floating;
        return a.order < b.order;
    });
    std::vector<SwayWindow> windows;
    windows.reserve(found.size());
    for (Found& f : found) windows.push_back(std::move(f.window));
    return windows;
}

}  // namespace drovane::platform::linux_desktop
