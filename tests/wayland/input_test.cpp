// Synthetic input, the window list and activation on a headless sway
// desktop, through the drovane binary, checked against what the fixture
// applications logged and what sway itself reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "desktop_support.h"
#include "sway_tree.h"

namespace drovane::desktop {
namespace {

// GTK 3 on Wayland reports each wheel step twice: as a smooth amount to
// the scrolled widget and as a step with a direction to the window.
bool isWheelStep(const json& e, std::string_view direction) {
    return e.value("event", "") == "scroll" && e.value("direction", "") == direction;
}

size_t wheelSteps(const Fixture& f, size_t from) {
    size_t steps = 0;
    for (const json& e : eventsOf(f, "scroll", from)) steps += e.value("direction", "") != "smooth";
    return steps;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        app = startGtkFixture(Windows::one);
        ASSERT_TRUE(app.ready.is_object()) << "the fixture never got ready";
        const std::optional<SwayView> view = swayViewOf(app.appPid());
        ASSERT_TRUE(view) << "sway does not list the fixture";
        origin = contentOrigin(*view);
    }
    Spot at(Place p) const { return Spot{origin.x + p.x, origin.y + p.y}; }

    Fixture app;
    Spot origin;
};

TEST_F(Input, WindowListIsSwaysWithTitleBarsFocusedFirst) {
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object());
    const ProcessResult r = runDrovane({"windows"});
    EXPECT_EQ(r.err, "");
    const json listed = parsed(r.out);
    ASSERT_TRUE(listed.is_array()) << r.out;
    const std::vector<SwayView> views = swayViews();
    ASSERT_EQ(listed.size(), views.size());
    for (const SwayView& view : views) {
        SCOPED_TRACE(view.title);
        json found;
        for (const json& w : listed) {
            if (w.value("id", int64_t{-1}) == view.id) found = w;
        }
        ASSERT_TRUE(found.is_object());
        EXPECT_EQ(found.value("pid", int64_t{0}), view.pid);
        EXPECT_EQ(found.value("title", ""), view.title);
        const double title = view.decoRect.value("height", 0.0);
        EXPECT_EQ(found.value("x", -1.0), view.rect.value("x", 0.0));
        EXPECT_EQ(found.value("y", -1.0), view.rect.value("y", 0.0) - title);
        EXPECT_EQ(found.value("width", -1.0), view.rect.value("width", 0.0));
        EXPECT_EQ(found.value("height", -1.0), view.rect.value("height", 0.0) + title);
        if (view.focused) {
            EXPECT_EQ(listed.front().value("id", int64_t{-1}), view.id);
        }
    }
}

TEST_F(Input, PointerCommandsArriveWithButtonPlaceAndClickCount) {
    const Spot pad = at(kPad);
    const Spot padEnd{pad.x + 60, pad.y + 30};
    struct Case {
        const char* name;
        std::vector<json> commands;
        std::function<bool(const json&)> arrived;
    };
    const std::vector<Case> cases = {
        {"click presses Alpha", {command("click", at(kAlpha))},
         [](const json& e) { return isEvent(e, "clicked", "alpha"); }},
        {"click presses Beta", {command("click", at(kBeta))},
         [](const json& e) { return isEvent(e, "clicked", "beta"); }},
        {"rightclick is button 3 at the point", {command("rightclick", pad)},
         [&](const json& e) {
             return isEvent(e, "button-press", "pad") && e.value("button", 0) == 3 &&
                    e.value("x_root", 0.0) == kPad.x && e.value("y_root", 0.0) == kPad.y;
         }},
        {"doubleclick is a second click", {command("doubleclick", pad)},
         [](const json& e) {
             return isEvent(e, "button-press", "pad") && e.value("button", 0) == 1 && e.value("click", 0) == 2;
         }},
        {"drag goes from start to end",
         {json{{"kind", "drag"}, {"x", pad.x}, {"y", pad.y}, {"toX", padEnd.x}, {"toY", padEnd.y}}},
         [&](const json& e) {
             return isEvent(e, "drag", "pad") && e["from"] == json::array({kPad.x, kPad.y}) &&
                    e["to"] == json::array({kPad.x + 60, kPad.y + 30});
         }},
        {"scroll down turns the wheel down",
         {json{{"kind", "scroll"}, {"x", at(kScroll).x}, {"y", at(kScroll).y}, {"wheel", -30}}},
         [](const json& e) { return isWheelStep(e, "down"); }},
        {"scroll up turns the wheel up",
         {json{{"kind", "scroll"}, {"x", at(kScroll).x}, {"y", at(kScroll).y}, {"wheel", 7}}},
         [](const json& e) { return isWheelStep(e, "up"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = logSize(app);
        send(c.commands);
        EXPECT_TRUE(waitForEvent(app, c.arrived, 5s, from)) << "not received";
    }
    // One discrete step per line: -30 is three, a billion is the bound.
    for (const auto& turn : {std::pair{-30.0, size_t{3}}, std::pair{1e9, size_t{100}}}) {
        const double wheel = turn.first;
        const size_t steps = turn.second;
        const size_t from = logSize(app);
        send({json{{"kind", "scroll"}, {"x", at(kScroll).x}, {"y", at(kScroll).y}, {"wheel", wheel}}});
        ASSERT_TRUE(eventually([&] { return wheelSteps(app, from) >= steps; })) << wheel;
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(wheelSteps(app, from), steps) << wheel;
    }
}

TEST_F(Input, TextArrivesExactlyAndKeyBindingsStillWorkAfterIt) {
    send({command("click", at(kEntry))});
    std::vector<Script> scripts = commonScripts();
    scripts.push_back({"fullwidth forms", "ＡＢＣ１２３"});
    expectScriptsArrive(app, "entry", scripts);
    std::string expected = lastText(app, "entry");
    // More distinct characters than one keymap holds, in one text.
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    expected += many;
    send({json{{"kind", "text"}, {"value", many}}});
    EXPECT_TRUE(eventually([&] { return lastText(app, "entry") == expected; }, 30s));

    // GTK 3 takes ctrl+a and BackSpace as bindings only while their keys
    // keep their codes across the keymaps the texts brought.
    send({json{{"kind", "key"}, {"name", "home"}, {"mods", {"ctrl"}}},
          json{{"kind", "text"}, {"value", "Ω"}},
          json{{"kind", "key"}, {"name", "end"}},
          json{{"kind", "key"}, {"name", "delete"}}});
    const std::string edited = "Ω" + expected.substr(0, expected.size() - 3);
    EXPECT_TRUE(eventually([&] { return lastText(app, "entry") == edited; }))
        << "entry holds: " << lastText(app, "entry").substr(0, 40);
}

// The same scripts into the entries of the other toolkits.
TEST(OtherToolkits, TextArrivesExactly) {
    struct Case {
        const char* toolkit;
        Fixture (*start)();
        const char* widget;
    };
    const Case toolkits[] = {
        {"GTK 4", startGtk4Fixture, "entry"},
        {"Qt 5", startQtFixture, "line"},
    };
    const std::string text = "Hello, déjà vu 漢字한글 👨‍👩‍👧‍👦 👍🏽 e\u0301 ＡＢＣ";
    for (const Case& c : toolkits) {
        SCOPED_TRACE(c.toolkit);
        Fixture app = c.start();
        ASSERT_TRUE(app.ready.is_object());
        json field;
        ASSERT_TRUE(eventually([&] {
            const json tree = parsed(runDrovane({"axtree", std::to_string(app.appPid())}).out);
            if (tree.is_array())
                for (const json& r : tree)
                    if (r.value("role", "") == "AXTextField" && r.contains("x")) field = r;
            return field.is_object();
        })) << "no text field in the tree";
        const std::string before = lastText(app, c.widget);
        // A click on the field gives it the keyboard's focus, at the centre
        // of the frame the tree gave.
        send({command("click", centreOf(field)), json{{"kind", "text"}, {"value", text}}});
        EXPECT_TRUE(eventually([&] { return lastText(app, c.widget) == before + text; }))
            << "holds: " << lastText(app, c.widget);
    }
}

TEST_F(Input, NamedKeysArriveWithTheirModifiersHeld) {
    send({command("click", at(kPad))});
    for (const KeyCase& c : commonKeyCases()) {
        SCOPED_TRACE(c.command.dump());
        expectKeyWithModifiers(app, c);
    }
}

TEST(PerProcess, KeysForAProcessActivateItsWindowFirstAndNothingWithoutOne) {
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_TRUE(gtk.ready.is_object());
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object());
    // The Qt window came last and has the focus.
    ASSERT_TRUE(eventually([&] {
        const std::optional<SwayView> v = swayViewOf(qt.appPid());
        return v && v->focused;
    }));
    const size_t from = logSize(gtk);
    send({json{{"kind", "text"}, {"value", "pid"}, {"pid", gtk.appPid()}}});
    EXPECT_TRUE(eventually([&] {
        const std::optional<SwayView> v = swayViewOf(gtk.appPid());
        return v && v->focused;
    }));
    EXPECT_TRUE(waitForEvent(gtk, [](const json& e) { return e.value("event", "") == "key-press" && e.value("name", "") == "d"; },
                             5s, from));
    EXPECT_TRUE(eventsOf(qt, "text").empty());

    // A process without a window: nothing is sent, focus stays, the
    // protocol holds.
    const size_t qtFrom = logSize(qt);
    const ProcessResult r = runDrovane(
        {}, commandLine(json{{"kind", "text"}, {"value", "lost"}, {"pid", 1}}) +
                commandLine(json{{"kind", "click"}, {"x", 10}, {"y", 10}, {"pid", 1}}) +
                commandLine(json{{"kind", "axclick"}, {"x", 10}, {"y", 10}, {"pid", 1}}));
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitStatus, 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(eventsOf(qt, "key-press", qtFrom).empty());
    for (const json& e : eventsOf(gtk, "key-press", from)) {
        EXPECT_NE(e.value("name", ""), "l");
    }
}

TEST(Activation, RaiseFocusesTheWindowAtTheOriginWindowsPrints) {
    Fixture gtk = startGtkFixture(Windows::one);
    ASSERT_TRUE(gtk.ready.is_object());
    Fixture qt = startQtFixture();
    ASSERT_TRUE(qt.ready.is_object());
    const std::optional<SwayView> view = swayViewOf(gtk.appPid());
    ASSERT_TRUE(view);
    const Spot frame{view->rect.value("x", 0.0), view->rect.value("y", 0.0) - view->decoRect.value("height", 0.0)};
    const ProcessResult r =
        runDrovane({"raise", std::to_string(gtk.appPid()), wholeNumber(frame.x), wholeNumber(frame.y)});
    EXPECT_EQ(r.out, "1\n");
    EXPECT_TRUE(eventually([&] {
        const std::optional<SwayView> v = swayViewOf(gtk.appPid());
        return v && v->focused;
    }));
    EXPECT_EQ(runDrovane({"trusted"}).out, "1\n");
}

// A Qt 5 editor people use: a click at the centre of its text area's frame
// gives it the focus, and the text arrives exactly, as another client of
// the accessibility bus reads it.
TEST(RealApplication, FeatherPadTakesTextAtItsEditorsFrame) {
    if (access("/usr/bin/featherpad", X_OK) != 0) GTEST_SKIP() << "featherpad is not installed";
    Fixture editor = startProgram("/usr/bin/featherpad", {});
    json area;
    ASSERT_TRUE(eventually([&] {
        const json tree = parsed(runDrovane({"axtree", std::to_string(editor.pid)}).out);
        if (tree.is_array())
            for (const json& r : tree)
                if (r.value("role", "") == "AXTextArea" && r.contains("x")) area = r;
        return area.is_object();
    }, 20s)) << "no framed text area";
    const std::string text = "héllo 漢字 👍🏽 e\u0301";
    send({command("click", centreOf(area)), json{{"kind", "text"}, {"value", text}}});
    EXPECT_TRUE(eventually([&] {
        const json focused = parsed(
            shellOutput("/usr/bin/python3 " + sourceDir() + "/focused_text.py " + std::to_string(editor.pid)));
        return focused.is_array() && !focused.empty() && focused.back().value("text", "") == text;
    })) << shellOutput("/usr/bin/python3 " + sourceDir() + "/focused_text.py " + std::to_string(editor.pid));
}

}  // namespace
}  // namespace drovane::desktop
