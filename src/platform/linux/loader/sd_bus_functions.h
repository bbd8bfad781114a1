// The functions of libsystemd's sd-bus that the backend calls, as pointers
// into the library, which is loaded on the first accessibility call rather
// than linked: most commands never touch the bus, and libsystemd brings a
// dozen libraries of its own to every start.
#pragma once

#include <systemd/sd-bus.h>

namespace drovane::platform::linux_desktop {

// Every function bound from the library. The variadic ones of the header
// are reached through their va_list forms, which they are made of.
#define DROVANE_SD_BUS_FUNCTIONS(X)                                                      \
    X(sd_bus_new) X(sd_bus_open_user) X(sd_bus_set_address) X(sd_bus_set_bus_client)     \
    X(sd_bus_set_method_call_timeout) X(sd_bus_set_fd) X(sd_bus_start)                   \
    X(sd_bus_close_unref) X(sd_bus_call_methodv) X(sd_bus_call_async) X(sd_bus_process)  \
    X(sd_bus_wait) X(sd_bus_error_free) X(sd_bus_slot_unref)                             \
    X(sd_bus_message_new_method_call) X(sd_bus_message_ref) X(sd_bus_message_unref)      \
    X(sd_bus_message_appendv) X(sd_bus_message_append_array)                             \
    X(sd_bus_message_open_container) X(sd_bus_message_close_container)                   \
    X(sd_bus_message_enter_container) X(sd_bus_message_exit_container)                   \
    X(sd_bus_message_readv) X(sd_bus_message_read_array) X(sd_bus_message_read_basic)    \
    X(sd_bus_message_has_signature) X(sd_bus_message_get_signature)                      \
    X(sd_bus_message_get_destination) X(sd_bus_message_get_error)                        \
    X(sd_bus_message_rewind) X(sd_bus_message_seal)

struct SdBusFunctions {
    // False when the library or one of its functions is missing: every
    // function then answers as sd-bus does for a bus that cannot be had.
    bool usable = false;
#define DROVANE_SD_BUS_SLOT(name) decltype(&::name) name = nullptr;
    DROVANE_SD_BUS_FUNCTIONS(DROVANE_SD_BUS_SLOT)
#undef DROVANE_SD_BUS_SLOT
};

// The functions, binding them on the first call.
const SdBusFunctions& sdBusFunctions();

}  // namespace drovane::platform::linux_desktop
