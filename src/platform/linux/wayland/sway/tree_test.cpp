// Reading the application windows out of sway's tree.
#include "platform/linux/wayland/sway/tree.h"

#include <gtest/gtest.h>

namespace drovane::platform::linux_desktop {
namespace {

std::vector<double> parts(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// A trimmed get_tree answer: one output with a workspace holding two tiled
// windows (the second focused last before the floating one), two floating
// windows, one hidden on the scratchpad, and one XWayland window.
constexpr const char* kTree = R"({
 "id": 1, "type": "root", "nodes": [
  {"id": 2, "type": "output", "name": "__i3", "nodes": [
   {"id": 3, "type": "workspace", "name": "__i3_scratch", "nodes": [], "floating_nodes": [
    {"id": 90, "type": "floating_con", "pid": 900, "app_id": "hidden", "name": "hidden",
     "rect": {"x": 0, "y": 0, "width": 10, "height": 10}}]}]},
  {"id": 4, "type": "output", "name": "HEADLESS-1", "nodes": [
   {"id": 5, "type": "workspace", "name": "1", "focus": [12, 11], "nodes": [
     {"id": 11, "type": "con", "pid": 111, "app_id": "left", "name": "Left", "visible": true, "focused": false,
      "rect": {"x": 0, "y": 20, "width": 800, "height": 1180},
      "window_rect": {"x": 2, "y": 0, "width": 796, "height": 1178},
      "deco_rect": {"x": 0, "y": 0, "width": 800, "height": 20}},
     {"id": 12, "type": "con", "pid": 222, "app_id": null, "name": "Terminal", "shell": "xwayland",
      "window_properties": {"class": "XTerm"}, "visible": true, "focused": false,
      "rect": {"x": 800, "y": 20, "width": 800, "height": 1180},
      "window_rect": {"x": 0, "y": 0, "width": 800, "height": 1180},
      "deco_rect": {"x": 0, "y": 0, "width": 800, "height": 20}},
     {"id": 13, "type": "con", "pid": 333, "app_id": "tab", "name": "Behind", "visible": false,
      "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}
   ], "floating_nodes": [
     {"id": 21, "type": "floating_con", "pid": 444, "app_id": "below", "name": "Below", "focused": false,
      "rect": {"x": 100, "y": 100, "width": 300, "height": 200}},
     {"id": 22, "type": "floating_con", "pid": 555, "app_id": "above", "name": "Above", "focused": true,
      "rect": {"x": 150, "y": 150, "width": 300, "height": 200},
      "window_rect": {"x": 0, "y": 0, "width": 300, "height": 200},
      "deco_rect": {"x": 0, "y": 0, "width": 300, "height": 24}}
   ]}]}]})";

TEST(SwayTree, VisibleWindowsFrontToBackWithFramesAndContents) {
    const std::vector<SwayWindow> windows = windowsOfTree(kTree);
    std::vector<int64_t> ids;
    for (const SwayWindow& w : windows) ids.push_back(w.id);
    // The focused floating window, the other floating one, then the tiled
    // ones by focus; hidden and scratchpad windows are left out.
    EXPECT_EQ(ids, (std::vector<int64_t>{22, 21, 12, 11}));
    ASSERT_EQ(windows.size(), 4u);

    const SwayWindow& above = windows[0];
    EXPECT_TRUE(above.focused);
    EXPECT_EQ(above.pid, 555);
    EXPECT_EQ(parts(above.frame), (std::vector<double>{150, 126, 300, 224}));
    EXPECT_EQ(parts(above.content), (std::vector<double>{150, 150, 300, 200}));

    const SwayWindow& xterm = windows[2];
    EXPECT_EQ(xterm.appId, "XTerm");
    EXPECT_TRUE(xterm.xwayland);
    EXPECT_FALSE(above.xwayland);
    EXPECT_EQ(xterm.title, "Terminal");

    const SwayWindow& left = windows[3];
    EXPECT_EQ(parts(left.frame), (std::vector<double>{0, 0, 800, 1200}));
    EXPECT_EQ(parts(left.content), (std::vector<double>{2, 20, 796, 1178}));
    // Without window_rect or deco_rect the content is the whole rect.
    EXPECT_EQ(parts(windows[1].frame), (std::vector<double>{100, 100, 300, 200}));
    EXPECT_EQ(parts(windows[1].content), (std::vector<double>{100, 100, 300, 200}));
}

TEST(SwayTree, MalformedAnswersGiveNoWindow) {
    const char* cases[] = {
        "",
        "not json",
        "[]",
        R"({"nodes": 5})",
        R"({"nodes": [{"type": "con", "pid": "12", "rect": {"x": 0, "y": 0, "width": 1, "height": 1}}]})",
        R"({"nodes": [{"type": "con", "pid": 12}]})",
        R"({"nodes": [{"type": "con", "pid": 1.5, "rect": {}}]})",
    };
    for (const char* text : cases) EXPECT_TRUE(windowsOfTree(text).empty()) << text;
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
