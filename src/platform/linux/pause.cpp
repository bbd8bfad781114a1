// pause: what was posted goes out before the wait, so the pause lies
// between the events as the client sees them.
#include <xcb/xcb.h>

#include <unistd.h>

#include "platform/linux/wayland/connection.h"
#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform {

void pause(uint32_t microseconds) {
    if (linux_desktop::Display* d = linux_desktop::openDisplay()) xcb_flush(d->connection);
    if (linux_desktop::Compositor* c = linux_desktop::connectedCompositor()) linux_desktop::flush(*c);
    if (const unsigned seconds = microseconds / 1'000'000) sleep(seconds);
    usleep(static_cast<useconds_t>(microseconds % 1'000'000));
}

}  // namespace drovane::platform
