// X clients on a Wayland desktop (XWayland): sway lists them, input reaches
// them through the compositor, and their toolkits report screen coordinates
// as on X11, which the frames must not move again. CTest runs this program
// in a session with XWayland on (DROVANE_DESKTOP_XWAYLAND=1).
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop_support.h"
#include "sway_tree.h"

namespace drovane::desktop {
namespace {

TEST(Xwayland, AGtkWindowOnXIsListedFramedAndClickedWhereItsFramesSay) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the session has no XWayland";
    // The fixture's GTK draws through X.
    setenv("GDK_BACKEND", "x11", 1);
    Fixture app = startGtkFixture(Windows::one);
    ASSERT_TRUE(app.ready.is_object());
    const std::optional<SwayView> view = swayViewOf(app.appPid());
    ASSERT_TRUE(view);

    json button;
    ASSERT_TRUE(eventually([&] {
        const json tree = parsed(runDrovane({"axtree", std::to_string(app.appPid())}).out);
        if (tree.is_array())
            for (const json& r : tree)
                if (r.value("role", "") == "AXButton" && r.value("label", "") == "Alpha" && r.contains("x")) button = r;
        return button.is_object();
    }));
    // Inside the window sway gives it.
    const Spot content = contentOrigin(*view);
    EXPECT_GE(button.value("x", -1.0), content.x);
    EXPECT_GE(button.value("y", -1.0), content.y);

    // Clicks just inside two opposite corners: a frame moved by the
    // window's origin misses the second.
    const size_t from = logSize(app);
    const double x = button.value("x", 0.0);
    const double y = button.value("y", 0.0);
    send({command("click", Spot{x + 3, y + 3}),
          command("click", Spot{x + button.value("width", 0.0) - 3, y + button.value("height", 0.0) - 3})});
    EXPECT_TRUE(eventually([&] { return eventsOf(app, "clicked", from).size() == 2; }))
        << eventsOf(app, "clicked", from).size() << " clicks arrived at " << button.dump();

    // Text reaches the X client through the compositor's keyboard.
    const std::string before = lastText(app, "entry");
    send({command("click", Spot{content.x + 300, content.y + 48}), json{{"kind", "text"}, {"value", "xé漢"}}});
    EXPECT_TRUE(eventually([&] { return lastText(app, "entry") == before + "xé漢"; }))
        << lastText(app, "entry");
}

}  // namespace
}  // namespace drovane::desktop
