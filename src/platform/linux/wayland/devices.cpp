// Making the virtual devices, warming them up, and handing the keyboard its
// keymaps through a memory file.
#include "platform/linux/wayland/devices.h"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client-protocol.h>

#include "platform/linux/wayland/state.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace drovane::platform::linux_desktop {

namespace {

// Long enough for a toolkit to take the new devices (measured: a fifth of
// the events sent at once were lost, none after this).
constexpr useconds_t kWarmUpUs = 250'000;

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

uint32_t eventTime() {
    const auto elapsed = std::chrono::steady_clock::now() - waylandState().epoch;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool uploadKeymap(Compositor& c, UploadKeymap keymap) {
    const int fd = memfd_create("drovane-keymap", MFD_CLOEXEC);
    if (fd < 0) return false;
    // The compositor reads it as a C string: the terminating zero is part
    // of the size.
    const bool written = writeAll(fd, keymap.text.c_str(), keymap.text.size() + 1);
    if (written) {
        zwp_virtual_keyboard_v1_keymap(c.keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<uint32_t>(keymap.text.size() + 1));
        c.keymap = std::move(keymap);
    }
    // The request carries a duplicate of the descriptor.
    close(fd);
    return written;
}

bool readyDevices(Compositor& c) {
    if (c.pointer && c.keyboard) return true;
    if (!canMakeInput(c)) return false;
    c.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(c.pointerManager, c.seat);
    c.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(c.keyboardManager, c.seat);
    if (!c.pointer || !c.keyboard || !uploadKeymap(c, keymapWith({}))) return false;
    if (!roundtrip(c)) return false;
    // A Shift tap makes the applications take the keyboard now rather than
    // at the first real key.
    zwp_virtual_keyboard_v1_key(c.keyboard, eventTime(), kShiftKey, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(c.keyboard, eventTime(), kShiftKey, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (!roundtrip(c)) return false;
    usleep(kWarmUpUs);
    return true;
}

}  // namespace drovane::platform::linux_desktop
