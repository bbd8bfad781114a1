// Matching the compositor's toplevels to a process by title and app_id.
#include "platform/linux/wayland/toplevel_owners.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

#include "platform/linux/wayland/connection.h"

namespace drovane::platform::linux_desktop {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string_view afterLast(std::string_view text, char separator) {
    const size_t at = text.rfind(separator);
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

// An app_id is a program's name, a desktop file's name, or a reverse
// domain name whose last part is the program's ("org.gnome.gedit").
bool appIdNames(std::string_view appId, const std::vector<std::string>& names) {
    std::string id = lowered(appId);
    if (id.ends_with(".desktop")) id.resize(id.size() - std::string_view(".desktop").size());
    if (id.empty()) return false;
    const std::string_view last = afterLast(id, '.');
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        const std::string n = lowered(name);
        return !n.empty() && (n == id || n == last);
    });
}

// The names a process goes by besides its accessible one: its command and
// the name of its program file.
std::vector<std::string> processNames(int32_t pid) {
    std::vector<std::string> names;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::string command;
    if (std::ifstream comm(proc + "/comm"); std::getline(comm, command) && !command.empty())
        names.push_back(command);
    std::array<char, 4096> target{};
    const ssize_t length = readlink((proc + "/exe").c_str(), target.data(), target.size() - 1);
    if (length > 0) names.emplace_back(afterLast(std::string_view(target.data(), static_cast<size_t>(length)), '/'));
    return names;
}

}  // namespace

std::vector<ToplevelView> ownedToplevels(const std::vector<ToplevelView>& all, const AccessibleWindows& mine,
                                         const std::vector<std::string>& names) {
    std::vector<ToplevelView> owned;
    std::vector<std::string> titles = mine.titles;
    std::sort(titles.begin(), titles.end());
    titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
    for (const std::string& title : titles) {
        const auto ownCount = static_cast<size_t>(std::count(mine.titles.begin(), mine.titles.end(), title));
        std::vector<ToplevelView> carrying;
        for (const ToplevelView& t : all)
            if (t.title == title) carrying.push_back(t);
        if (carrying.size() > ownCount)
            std::erase_if(carrying, [&](const ToplevelView& t) { return !appIdNames(t.appId, names); });
        if (carrying.size() > ownCount) continue;
        owned.insert(owned.end(), carrying.begin(), carrying.end());
    }
    // The compositor's order: the order in which the windows were made.
    std::sort(owned.begin(), owned.end(), [](const ToplevelView& a, const ToplevelView& b) { return a.id < b.id; });
    return owned;
}

std::vector<ToplevelView> toplevelsOfProcess(int32_t pid) {
    if (pid < 1) return {};
    Compositor* c = compositor();
    if (!c) return {};
    const std::optional<std::vector<ToplevelView>> all = toplevels(*c);
    if (!all || all->empty()) return {};
    const std::optional<AccessibleWindows> mine = accessibleWindowsOf(pid);
    if (!mine) return {};
    std::vector<std::string> names = processNames(pid);
    names.push_back(mine->application);
    return ownedToplevels(*all, *mine, names);
}

}  // namespace drovane::platform::linux_desktop
