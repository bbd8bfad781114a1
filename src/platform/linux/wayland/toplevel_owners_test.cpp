// A process's toplevels are told from other processes' by title, and by
// app_id only where titles repeat; what stays ambiguous is nobody's.
#include "platform/linux/wayland/toplevel_owners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovane::platform::linux_desktop {
namespace {

struct Case {
    const char* what;
    std::vector<ToplevelView> all;
    std::vector<std::string> titles;  // the process's accessible top levels
    std::vector<uint64_t> owned;      // ids, in the compositor's order
};

ToplevelView toplevel(uint64_t id, std::string title, std::string appId) {
    return ToplevelView{.id = id, .title = std::move(title), .appId = std::move(appId)};
}

TEST(OwnedToplevels, ByTitleThenAppIdNeverAGuess) {
    const std::vector<std::string> names{"Editor", "python3", "python3.11"};
    const std::vector<Case> cases = {
        {"a title only this process carries",
         {toplevel(1, "Notes", "other"), toplevel(2, "Editor — a.txt", "whatever")},
         {"Editor — a.txt"},
         {2}},
        {"a shared title goes to the window whose app_id names the process",
         {toplevel(1, "Untitled", "org.example.Writer"), toplevel(2, "Untitled", "org.example.Editor")},
         {"Untitled"},
         {2}},
        {"app_id as a desktop file's name, in any case",
         {toplevel(1, "Untitled", "writer"), toplevel(2, "Untitled", "EDITOR.desktop")},
         {"Untitled"},
         {2}},
        {"two instances of one program with one title: neither",
         {toplevel(1, "Untitled", "editor"), toplevel(2, "Untitled", "editor"), toplevel(3, "Mine", "editor")},
         {"Untitled", "Mine"},
         {3}},
        {"two windows of the process with one title: both",
         {toplevel(1, "Untitled", "x"), toplevel(5, "Untitled", "x")},
         {"Untitled", "Untitled"},
         {1, 5}},
        {"the compositor's order, not the application's",
         {toplevel(3, "B", ""), toplevel(7, "A", "")},
         {"A", "B"},
         {3, 7}},
        {"no title in common", {toplevel(1, "Notes", "editor")}, {"Editor"}, {}},
        {"an app_id is no title: an untitled process owns nothing", {toplevel(1, "", "editor")}, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<ToplevelView> owned =
            ownedToplevels(c.all, AccessibleWindows{.titles = c.titles, .application = ""}, names);
        std::vector<uint64_t> ids;
        for (const ToplevelView& t : owned) ids.push_back(t.id);
        EXPECT_EQ(ids, c.owned) << c.what;
    }
}

}  // namespace
}  // namespace drovane::platform::linux_desktop
