// The sd-bus functions the backend calls, defined here so that the program
// need not link libsystemd: each forwards to the library, loaded on the
// first call. Without the library they answer as for a bus that cannot be
// reached: int functions a negative errno, the others null or nothing.
#include <cerrno>
#include <cstdarg>

#include "platform/linux/loader/sd_bus_functions.h"

namespace {

using drovane::platform::linux_desktop::SdBusFunctions;
using drovane::platform::linux_desktop::sdBusFunctions;

constexpr int kNoLibrary = -ENOSYS;

}  // namespace

int sd_bus_new(sd_bus** ret) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_new(ret) : kNoLibrary;
}

int sd_bus_open_user(sd_bus** ret) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_open_user(ret) : kNoLibrary;
}

int sd_bus_set_address(sd_bus* bus, const char* address) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_set_address(bus, address) : kNoLibrary;
}

int sd_bus_set_bus_client(sd_bus* bus, int b) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_set_bus_client(bus, b) : kNoLibrary;
}

int sd_bus_set_method_call_timeout(sd_bus* bus, uint64_t usec) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_set_method_call_timeout(bus, usec) : kNoLibrary;
}

int sd_bus_set_fd(sd_bus* bus, int input_fd, int output_fd) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_set_fd(bus, input_fd, output_fd) : kNoLibrary;
}

int sd_bus_start(sd_bus* bus) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_start(bus) : kNoLibrary;
}

sd_bus* sd_bus_close_unref(sd_bus* bus) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_close_unref(bus) : nullptr;
}

int sd_bus_call_method(sd_bus* bus, const char* destination, const char* path,
                       const char* interface, const char* member, sd_bus_error* ret_error,
                       sd_bus_message** reply, const char* types, ...) {
    const SdBusFunctions& f = sdBusFunctions();
    if (!f.usable) return kNoLibrary;
    va_list ap;
    va_start(ap, types);
    const int r = f.sd_bus_call_methodv(bus, destination, path, interface, member, ret_error,
                                        reply, types, ap);
    va_end(ap);
    return r;
}

int sd_bus_call_async(sd_bus* bus, sd_bus_slot** slot, sd_bus_message* m,
                      sd_bus_message_handler_t callback, void* userdata, uint64_t usec) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_call_async(bus, slot, m, callback, userdata, usec) : kNoLibrary;
}

int sd_bus_process(sd_bus* bus, sd_bus_message** r) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_process(bus, r) : kNoLibrary;
}

int sd_bus_wait(sd_bus* bus, uint64_t timeout_usec) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_wait(bus, timeout_usec) : kNoLibrary;
}

void sd_bus_error_free(sd_bus_error* e) {
    const SdBusFunctions& f = sdBusFunctions();
    if (f.usable) f.sd_bus_error_free(e);
}

sd_bus_slot* sd_bus_slot_unref(sd_bus_slot* slot) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_slot_unref(slot) : nullptr;
}

int sd_bus_message_new_method_call(sd_bus* bus, sd_bus_message** m, const char* destination,
                                   const char* path, const char* interface, const char* member) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_new_method_call(bus, m, destination, path, interface, member)
                    : kNoLibrary;
}

sd_bus_message* sd_bus_message_ref(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_ref(m) : nullptr;
}

sd_bus_message* sd_bus_message_unref(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_unref(m) : nullptr;
}

int sd_bus_message_append(sd_bus_message* m, const char* types, ...) {
    const SdBusFunctions& f = sdBusFunctions();
    if (!f.usable) return kNoLibrary;
    va_list ap;
    va_start(ap, types);
    const int r = f.sd_bus_message_appendv(m, types, ap);
    va_end(ap);
    return r;
}

int sd_bus_message_append_array(sd_bus_message* m, char type, const void* ptr, size_t size) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_append_array(m, type, ptr, size) : kNoLibrary;
}

int sd_bus_message_open_container(sd_bus_message* m, char type, const char* contents) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_open_container(m, type, contents) : kNoLibrary;
}

int sd_bus_message_close_container(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_close_container(m) : kNoLibrary;
}

int sd_bus_message_enter_container(sd_bus_message* m, char type, const char* contents) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_enter_container(m, type, contents) : kNoLibrary;
}

int sd_bus_message_exit_container(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_exit_container(m) : kNoLibrary;
}

int sd_bus_message_read(sd_bus_message* m, const char* types, ...) {
    const SdBusFunctions& f = sdBusFunctions();
    if (!f.usable) return kNoLibrary;
    va_list ap;
    va_start(ap, types);
    const int r = f.sd_bus_message_readv(m, types, ap);
    va_end(ap);
    return r;
}

int sd_bus_message_read_array(sd_bus_message* m, char type, const void** ptr, size_t* size) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_read_array(m, type, ptr, size) : kNoLibrary;
}

int sd_bus_message_read_basic(sd_bus_message* m, char type, void* p) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_read_basic(m, type, p) : kNoLibrary;
}

int sd_bus_message_has_signature(sd_bus_message* m, const char* signature) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_has_signature(m, signature) : kNoLibrary;
}

const char* sd_bus_message_get_signature(sd_bus_message* m, int complete) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_get_signature(m, complete) : nullptr;
}

const char* sd_bus_message_get_destination(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_get_destination(m) : nullptr;
}

const sd_bus_error* sd_bus_message_get_error(sd_bus_message* m) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_get_error(m) : nullptr;
}

int sd_bus_message_rewind(sd_bus_message* m, int complete) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_rewind(m, complete) : kNoLibrary;
}

int sd_bus_message_seal(sd_bus_message* m, uint64_t cookie, uint64_t timeout_usec) {
    const SdBusFunctions& f = sdBusFunctions();
    return f.usable ? f.sd_bus_message_seal(m, cookie, timeout_usec) : kNoLibrary;
}
