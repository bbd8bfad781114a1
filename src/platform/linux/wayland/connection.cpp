// Connecting to the compositor and binding its globals.
#include "platform/linux/wayland/connection.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/linux/wayland/state.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

// The highest versions of the globals whose requests the tool sends.
constexpr uint32_t kSeatVersion = 1;
constexpr uint32_t kOutputVersion = 2;
constexpr uint32_t kPointerManagerVersion = 2;
constexpr uint32_t kKeyboardManagerVersion = 1;

constexpr useconds_t kLingerUs = 200'000;
constexpr int kFlushTries = 50;
constexpr int kFlushWaitMs = 100;

Output* outputOf(Compositor& c, wl_output* proxy) {
    for (Output& o : c.outputs)
        if (o.proxy == proxy) return &o;
    return nullptr;
}

void outputGeometry(void* data, wl_output* proxy, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                    const char*, const char*, int32_t) {
    if (Output* o = outputOf(*static_cast<Compositor*>(data), proxy)) {
        o->x = x;
        o->y = y;
    }
}

void outputMode(void* data, wl_output* proxy, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    if (Output* o = outputOf(*static_cast<Compositor*>(data), proxy)) {
        o->modeWidth = width;
        o->modeHeight = height;
    }
}

void outputDone(void*, wl_output*) {}

void outputText(void*, wl_output*, const char*) {}

void outputScale(void* data, wl_output* proxy, int32_t factor) {
    if (Output* o = outputOf(*static_cast<Compositor*>(data), proxy)) o->scale = std::max(factor, 1);
}

const wl_output_listener kOutputListener = {
    .geometry = outputGeometry,
    .mode = outputMode,
    .done = outputDone,
    .scale = outputScale,
    .name = outputText,
    .description = outputText,
};

template <typename Proxy>
Proxy* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
            uint32_t wanted) {
    return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    Compositor& c = *static_cast<Compositor*>(data);
    const std::string_view is(interface);
    if (is == wl_seat_interface.name && !c.seat) {
        // The first seat: wlroots desktops have one.
        c.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    } else if (is == wl_output_interface.name) {
        Output& o = c.outputs.emplace_back();
        o.name = name;
        o.proxy = bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
        wl_output_add_listener(o.proxy, &kOutputListener, &c);
    } else if (is == zwlr_virtual_pointer_manager_v1_interface.name) {
        c.pointerManager = bind<zwlr_virtual_pointer_manager_v1>(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version, kPointerManagerVersion);
        c.pointerManagerVersion = std::min(version, kPointerManagerVersion);
    } else if (is == zwp_virtual_keyboard_manager_v1_interface.name) {
        c.keyboardManager = bind<zwp_virtual_keyboard_manager_v1>(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, version, kKeyboardManagerVersion);
    } else if (is == zwlr_foreign_toplevel_manager_v1_interface.name) {
        c.toplevelManagerName = name;
        c.toplevelManagerVersion = version;
    }
}

void globalRemove(void* data, wl_registry*, uint32_t name) {
    Compositor& c = *static_cast<Compositor*>(data);
    auto gone = std::find_if(c.outputs.begin(), c.outputs.end(), [name](const Output& o) { return o.name == name; });
    if (gone == c.outputs.end()) return;
    wl_output_destroy(gone->proxy);
    c.outputs.erase(gone);
}

const wl_registry_listener kRegistryListener = {.global = global, .global_remove = globalRemove};

// libwayland reports a broken connection on standard error, which the
// tool never writes to; the break itself is seen through
// wl_display_get_error.
void silent(const char*, va_list) {}

std::unique_ptr<Compositor> connected() {
    wl_log_set_handler_client(silent);
    auto c = std::make_unique<Compositor>();
    c->display = wl_display_connect(nullptr);
    if (!c->display) return nullptr;
    c->registry = wl_display_get_registry(c->display);
    wl_registry_add_listener(c->registry, &kRegistryListener, c.get());
    // The first round trip announces the globals, the second the outputs'
    // geometry and modes.
    if (wl_display_roundtrip(c->display) < 0 || wl_display_roundtrip(c->display) < 0) return nullptr;
    return c;
}

bool broken(const Compositor& c) { return wl_display_get_error(c.display) != 0; }

}  // namespace

Compositor::~Compositor() {
    if (!display) return;
    // An application that learns of a device's end in the same read as
    // the device's last events drops those events with it: the end comes
    // only once the compositor has passed them on and the applications
    // have had time to take them.
    if ((pointer || keyboard) && !broken(*this) && wl_display_roundtrip(display) >= 0) usleep(kLingerUs);
    toplevelList.reset();
    if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
    if (keyboard) zwp_virtual_keyboard_v1_destroy(keyboard);
    for (Output& o : outputs) wl_output_destroy(o.proxy);
    if (pointerManager) zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
    // The keyboard manager has no destructor request of its own.
    if (keyboardManager) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyboardManager));
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

Compositor* compositor() {
    WaylandState& s = waylandState();
    if (s.compositor && broken(*s.compositor)) s.compositor.reset();
    if (!s.compositor && !s.connectFailed) {
        s.compositor = connected();
        s.connectFailed = !s.compositor;
    }
    return s.compositor.get();
}

Compositor* connectedCompositor() { return waylandState().compositor.get(); }

bool canMakeInput(const Compositor& c) { return c.seat && c.pointerManager && c.keyboardManager; }

Rect layoutOf(const Compositor& c) {
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    for (const Output& o : c.outputs) {
        if (o.modeWidth <= 0 || o.modeHeight <= 0) continue;
        const double r = o.x + static_cast<double>(o.modeWidth) / o.scale;
        const double b = o.y + static_cast<double>(o.modeHeight) / o.scale;
        left = any ? std::min<double>(left, o.x) : o.x;
        top = any ? std::min<double>(top, o.y) : o.y;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    return any ? Rect{left, top, right - left, bottom - top} : Rect{};
}

void flush(Compositor& c) {
    // A full socket takes no more until the compositor has read from it:
    // wait for room, a bounded time, rather than let libwayland give up on
    // the connection at the next request that does not fit.
    for (int tries = 0; tries < kFlushTries; ++tries) {
        if (wl_display_flush(c.display) >= 0 || errno != EAGAIN) return;
        pollfd p{wl_display_get_fd(c.display), POLLOUT, 0};
        if (poll(&p, 1, kFlushWaitMs) <= 0) return;
    }
}

bool roundtrip(Compositor& c) { return wl_display_roundtrip(c.display) >= 0; }

}  // namespace drovane::platform::linux_desktop
