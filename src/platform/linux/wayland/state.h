// Everything the Wayland side keeps between calls, in one place: the
// compositor connection (with the devices and keymap made on it), the
// pointer position the tool set last, the text being typed and the sway
// IPC socket.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/wayland/connection.h"
#include "platform/linux/wayland/sway/ipc.h"
#include "platform/value.h"

namespace drovane::platform::linux_desktop {

struct WaylandTyping {
    bool active = false;
    std::u32string text;
    size_t cursor = 0;  // where in `text` the next character is looked for
};

struct WaylandState {
    std::unique_ptr<Compositor> compositor;
    bool connectFailed = false;
    // No compositor tells its clients where the pointer is: this is the
    // last place this process put it.
    std::optional<Point> pointerSet;
    WaylandTyping typing;
    SwayIpc sway;
    // The base of the times put on events (milliseconds, any base).
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
};

WaylandState& waylandState();

}  // namespace drovane::platform::linux_desktop
