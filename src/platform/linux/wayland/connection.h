// The connection to the Wayland compositor, opened on first use, with the
// globals the tool binds: the seat, the outputs (for the layout's extent),
// the wlroots managers that make virtual input devices and, when asked
// for, the toplevel list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/linux/wayland/keymap_text.h"
#include "platform/linux/wayland/toplevels.h"
#include "platform/value.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_output;
struct zwlr_virtual_pointer_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_v1;

namespace drovane::platform::linux_desktop {

struct Output {
    wl_output* proxy = nullptr;
    uint32_t name = 0;  // the registry's name of the global
    // In the compositor's layout, logical pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t scale = 1;
};

struct Compositor {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    std::vector<Output> outputs;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    uint32_t pointerManagerVersion = 0;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
    // The input devices of this process, made on first use and kept for the
    // connection's life: each new device makes the applications take a new
    // keyboard or pointer, and events sent just after are lost.
    zwlr_virtual_pointer_v1* pointer = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    // The keymap the keyboard holds, as uploaded last.
    std::optional<UploadKeymap> keymap;
    // The toplevel list's global (0: not offered), bound on first use only:
    // binding it makes the compositor describe every window.
    uint32_t toplevelManagerName = 0;
    uint32_t toplevelManagerVersion = 0;
    std::unique_ptr<ToplevelList> toplevelList;

    Compositor() = default;
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;
    // Destroys what was bound and disconnects; the compositor drops the
    // virtual devices, and the keymaps uploaded for them, with the client.
    ~Compositor();
};

// The compositor, or null when it cannot be reached. A connection that broke
// since the last call (the compositor went away) is dropped, devices and
// all, and opened anew.
Compositor* compositor();

// The compositor if it is connected already, without connecting.
Compositor* connectedCompositor();

// Whether the compositor offers both virtual input devices.
bool canMakeInput(const Compositor& c);

// The bounding box of the outputs in the layout; empty without outputs.
Rect layoutOf(const Compositor& c);

// Sends what was queued, waiting (a bounded time) for room in the socket
// when the compositor is slow to read. Requests are queued in a buffer of
// 4 KiB, and one that does not fit while the socket is full breaks the
// connection, so long runs of requests call this between pieces.
void flush(Compositor& c);

// One round trip: the compositor has handled every request before it.
// False when the connection broke.
bool roundtrip(Compositor& c);

}  // namespace drovane::platform::linux_desktop
