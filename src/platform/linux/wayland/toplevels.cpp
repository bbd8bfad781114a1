// Reading the compositor's toplevel list and activating a toplevel.
#include "platform/linux/wayland/toplevels.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <wayland-client-protocol.h>

#include "platform/linux/wayland/connection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr uint32_t kManagerVersion = 1;

// How long an activation is waited for: sway takes about 3 ms.
constexpr int kActivationTries = 50;
constexpr useconds_t kActivationPauseUs = 10'000;

Toplevel& of(void* data) { return *static_cast<Toplevel*>(data); }

void title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) { of(data).title = text ? text : ""; }

void appId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* text) { of(data).appId = text ? text : ""; }

void output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}

void state(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    bool activated = false;
    const size_t count = states ? states->size / sizeof(uint32_t) : 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        std::memcpy(&value, static_cast<const char*>(states->data) + i * sizeof value, sizeof value);
        activated = activated || value == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    }
    of(data).activated = activated;
}

void done(void* data, zwlr_foreign_toplevel_handle_v1*) { of(data).described = true; }

// The handle is only to be destroyed now; the entry goes at the next read.
void closed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    of(data).handle = nullptr;
}

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    .title = title,
    .app_id = appId,
    .output_enter = output,
    .output_leave = output,
    .state = state,
    .done = done,
    .closed = closed,
};

void announced(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle) {
    ToplevelList& list = *static_cast<ToplevelList*>(data);
    auto& entry = list.toplevels.emplace_back(std::make_unique<Toplevel>());
    entry->handle = handle;
    entry->id = list.nextId++;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandleListener, entry.get());
}

// The compositor destroyed the manager: what was announced stays, and no
// more comes.
void finished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    static_cast<ToplevelList*>(data)->manager = nullptr;
}

const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {.toplevel = announced, .finished = finished};

void forgetClosed(ToplevelList& list) {
    std::erase_if(list.toplevels, [](const std::unique_ptr<Toplevel>& t) { return t->handle == nullptr; });
}

// The list, bound on first use; null when the compositor offers none.
ToplevelList* listOf(Compositor& c) {
    if (!c.toplevelList) {
        if (c.toplevelManagerName == 0) return nullptr;
        c.toplevelList = std::make_unique<ToplevelList>();
        c.toplevelList->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(c.registry, c.toplevelManagerName, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min(c.toplevelManagerVersion, kManagerVersion)));
        zwlr_foreign_toplevel_manager_v1_add_listener(c.toplevelList->manager, &kManagerListener,
                                                      c.toplevelList.get());
    }
    return c.toplevelList.get();
}

Toplevel* find(ToplevelList& list, uint64_t id) {
    for (const auto& t : list.toplevels)
        if (t->id == id && t->handle) return t.get();
    return nullptr;
}

}  // namespace

ToplevelList::~ToplevelList() {
    for (const auto& t : toplevels)
        if (t->handle) zwlr_foreign_toplevel_handle_v1_destroy(t->handle);
    if (manager) {
        zwlr_foreign_toplevel_manager_v1_stop(manager);
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager));
    }
}

std::optional<std::vector<ToplevelView>> toplevels(Compositor& c) {
    ToplevelList* list = listOf(c);
    // Each toplevel's details follow its announcement at once: one round
    // trip brings both.
    if (!list || !roundtrip(c)) return std::nullopt;
    forgetClosed(*list);
    std::vector<ToplevelView> views;
    for (const auto& t : list->toplevels)
        if (t->described)
            views.push_back(ToplevelView{.id = t->id, .title = t->title, .appId = t->appId, .activated = t->activated});
    return views;
}

bool activateToplevel(Compositor& c, uint64_t id) {
    ToplevelList* list = listOf(c);
    Toplevel* t = list ? find(*list, id) : nullptr;
    if (!t || !c.seat) return false;
    zwlr_foreign_toplevel_handle_v1_activate(t->handle, c.seat);
    for (int tries = 0; tries < kActivationTries; ++tries) {
        if (!roundtrip(c)) return false;
        t = find(*list, id);
        if (!t) return false;
        if (t->activated) return true;
        usleep(kActivationPauseUs);
    }
    return false;
}

}  // namespace drovane::platform::linux_desktop
