// Owning handles of sd-bus objects, so no early return leaks a connection,
// a message or a pending call.
#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace drovane::platform::linux_desktop {

struct BusRelease {
    // Closed without flushing: a peer that stopped reading must not hold up
    // the tool on its way out.
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
struct MessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct SlotRelease {
    // Releasing the slot of a call still in flight cancels it: its reply,
    // should it come, is dropped.
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};

using BusHandle = std::unique_ptr<sd_bus, BusRelease>;
using MessageHandle = std::unique_ptr<sd_bus_message, MessageRelease>;
using SlotHandle = std::unique_ptr<sd_bus_slot, SlotRelease>;

// Frees the name and message of an sd_bus_error when it goes.
struct ErrorHolder {
    // All zero is SD_BUS_ERROR_NULL, which is a C compound literal.
    sd_bus_error error{};
    ErrorHolder() = default;
    ErrorHolder(const ErrorHolder&) = delete;
    ErrorHolder& operator=(const ErrorHolder&) = delete;
    ~ErrorHolder() { sd_bus_error_free(&error); }
};

}  // namespace drovane::platform::linux_desktop
