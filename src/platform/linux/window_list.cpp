// The window list of the seam, in the window server's own dictionary form,
// read from the window manager's client list.
#include <utility>
#include <vector>

#include "platform/linux/objects.h"
#include "platform/linux/x11_windows.h"

namespace drovane::platform {

using namespace linux_desktop;

namespace {

Ref boundsOf(const Rect& frame) {
    return newDictionary({{"X", newNumber(frame.x)},
                          {"Y", newNumber(frame.y)},
                          {"Width", newNumber(frame.width)},
                          {"Height", newNumber(frame.height)}});
}

// Entries that are missing stay out of the dictionary, so the reader gives
// them its defaults, as it does for the window server's own gaps.
Ref entryOf(const ManagedWindow& window) {
    std::vector<std::pair<std::string, Ref>> entries;
    entries.emplace_back(std::string(kWindowNumber), newNumber(window.id));
    if (window.pid) entries.emplace_back(std::string(kWindowOwnerPID), newNumber(static_cast<double>(*window.pid)));
    entries.emplace_back(std::string(kWindowOwnerName), newString(window.owner));
    entries.emplace_back(std::string(kWindowName), newString(window.title));
    entries.emplace_back(std::string(kWindowLayer), newNumber(static_cast<double>(window.layer)));
    if (window.frame) entries.emplace_back(std::string(kWindowBounds), boundsOf(*window.frame));
    return newDictionary(std::move(entries));
}

}  // namespace

// The options are those of the macOS window server (on-screen windows only,
// desktop elements left out), which is what the managed viewable windows
// are; there is no other list to ask for.
Ref windowList(uint32_t, uint32_t) {
    Display* d = display();
    if (!d) return nullptr;
    std::vector<Ref> items;
    for (const ManagedWindow& window : managedWindows(*d, WithText::yes))
        items.push_back(entryOf(window));
    return newList(std::move(items));
}

}  // namespace drovane::platform
