// The virtual pointer and keyboard of this process, and the keymap the
// keyboard holds.
#pragma once

#include <cstdint>

#include "platform/linux/wayland/connection.h"

namespace drovane::platform::linux_desktop {

// Makes the devices on first use and waits out their warm-up: applications
// take a new keyboard and pointer when a device appears, and what is sent
// before they have is lost. False when the compositor offers no virtual
// devices.
bool readyDevices(Compositor& c);

// Gives the keyboard this keymap (it travels before the keys that follow
// it, so they are read with it). False when it could not be handed over.
bool uploadKeymap(Compositor& c, UploadKeymap keymap);

// Milliseconds for an event's time stamp.
uint32_t eventTime();

}  // namespace drovane::platform::linux_desktop
