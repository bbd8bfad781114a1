// Reading swaymsg's tree for the tests.
#include "sway_tree.h"

namespace drovane::desktop {

namespace {

void collect(const json& node, std::vector<SwayView>& out) {
    if (node.contains("pid") && node["pid"].is_number_integer()) {
        out.push_back(SwayView{.id = node.value("id", int64_t{0}),
                               .pid = node["pid"].get<int64_t>(),
                               .title = node["name"].is_string() ? node["name"].get<std::string>() : "",
                               .focused = node.value("focused", false),
                               .rect = node["rect"],
                               .windowRect = node["window_rect"],
                               .decoRect = node["deco_rect"]});
    }
    for (const char* key : {"nodes", "floating_nodes"})
        if (node.contains(key))
            for (const json& child : node[key]) collect(child, out);
}

}  // namespace

std::vector<SwayView> swayViews() {
    std::vector<SwayView> views;
    const json tree = parsed(shellOutput("swaymsg -r -t get_tree"));
    if (tree.is_object()) collect(tree, views);
    return views;
}

std::optional<SwayView> swayViewOf(int32_t pid) {
    for (SwayView& view : swayViews())
        if (view.pid == pid) return view;
    return std::nullopt;
}

Spot contentOrigin(const SwayView& view) {
    return Spot{view.rect.value("x", 0.0) + view.windowRect.value("x", 0.0),
                view.rect.value("y", 0.0) + view.windowRect.value("y", 0.0)};
}

}  // namespace drovane::desktop
