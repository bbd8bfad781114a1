// The compositor's toplevel windows as a taskbar sees them
// (zwlr_foreign_toplevel_manager_v1): each one's title, app_id and whether
// it is the active one, and a request to activate one. wlroots compositors
// without an IPC of their own (labwc, wayfire, river) offer this; it names
// no process and gives no geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace drovane::platform::linux_desktop {

struct Compositor;

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    uint64_t id = 0;  // ours, counting up in the order they were announced
    std::string title;
    std::string appId;
    bool activated = false;
    bool described = false;  // its first details arrived whole
};

// What the compositor announced so far, kept with the connection: once
// bound, the list is kept up to date by the events of every round trip.
struct ToplevelList {
    zwlr_foreign_toplevel_manager_v1* manager = nullptr;
    std::vector<std::unique_ptr<Toplevel>> toplevels;
    uint64_t nextId = 1;

    ToplevelList() = default;
    ToplevelList(const ToplevelList&) = delete;
    ToplevelList& operator=(const ToplevelList&) = delete;
    // Destroys the handles and tells the compositor to stop; runs before
    // the connection closes.
    ~ToplevelList();
};

struct ToplevelView {
    uint64_t id = 0;
    std::string title;
    std::string appId;
    bool activated = false;
};

// The toplevels, in the order they were announced, once the compositor has
// told everything up to now; nothing when it offers no list.
std::optional<std::vector<ToplevelView>> toplevels(Compositor& c);

// Asks for toplevel `id` to be activated, and waits (a bounded time) for
// the compositor to say it is; false when it is gone or did not become
// active.
bool activateToplevel(Compositor& c, uint64_t id);

}  // namespace drovane::platform::linux_desktop
