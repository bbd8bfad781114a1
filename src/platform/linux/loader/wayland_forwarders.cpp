// The libwayland-client functions the backend and the protocol code call,
// defined here so that the program need not link the library: each forwards
// to the library, loaded on the first call. Without it there is no display:
// wl_display_connect answers null, and nothing else is reached.
#include <cerrno>
#include <cstdarg>
#include <cstdint>

#include "platform/linux/loader/wayland_functions.h"

namespace {

using drovane::platform::linux_desktop::WaylandFunctions;
using drovane::platform::linux_desktop::waylandFunctions;

// As many arguments as libwayland takes in one message.
constexpr int kMaxArguments = 20;

// The arguments of a request in the form the array call takes, read as the
// message's signature says: a digit is the version it came in, '?' marks a
// nullable object or string. False when the signature is longer than a
// message can be.
bool argumentsOf(const char* signature, va_list ap, wl_argument* args) {
    int count = 0;
    for (const char* c = signature; *c; ++c) {
        if ((*c >= '0' && *c <= '9') || *c == '?') continue;
        if (count == kMaxArguments) return false;
        wl_argument& a = args[count++];
        switch (*c) {
            case 'i': a.i = va_arg(ap, int32_t); break;
            case 'u': a.u = va_arg(ap, uint32_t); break;
            case 'f': a.f = va_arg(ap, wl_fixed_t); break;
            case 's': a.s = va_arg(ap, const char*); break;
            case 'o': a.o = va_arg(ap, wl_object*); break;
            case 'n': a.o = va_arg(ap, wl_object*); break;
            case 'a': a.a = va_arg(ap, wl_array*); break;
            case 'h': a.h = va_arg(ap, int32_t); break;
            default: return false;
        }
    }
    return true;
}

// The interface of a proxy is the first member of libwayland's proxy, which
// the client header keeps opaque; the message table comes from it.
const wl_interface* interfaceOf(wl_proxy* proxy) { return *reinterpret_cast<const wl_interface**>(proxy); }

}  // namespace

void wl_log_set_handler_client(wl_log_func_t handler) {
    const WaylandFunctions& f = waylandFunctions();
    if (f.usable) f.wl_log_set_handler_client(handler);
}

wl_display* wl_display_connect(const char* name) {
    const WaylandFunctions& f = waylandFunctions();
    return f.usable ? f.wl_display_connect(name) : nullptr;
}

void wl_display_disconnect(wl_display* display) { waylandFunctions().wl_display_disconnect(display); }

int wl_display_roundtrip(wl_display* display) { return waylandFunctions().wl_display_roundtrip(display); }

int wl_display_dispatch_pending(wl_display* display) {
    return waylandFunctions().wl_display_dispatch_pending(display);
}

int wl_display_flush(wl_display* display) { return waylandFunctions().wl_display_flush(display); }

int wl_display_get_fd(wl_display* display) { return waylandFunctions().wl_display_get_fd(display); }

int wl_display_get_error(wl_display* display) { return waylandFunctions().wl_display_get_error(display); }

int wl_display_prepare_read(wl_display* display) { return waylandFunctions().wl_display_prepare_read(display); }

int wl_display_read_events(wl_display* display) { return waylandFunctions().wl_display_read_events(display); }

void wl_display_cancel_read(wl_display* display) { waylandFunctions().wl_display_cancel_read(display); }

wl_proxy* wl_proxy_marshal_array_flags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                                       uint32_t version, uint32_t flags, wl_argument* args) {
    return waylandFunctions().wl_proxy_marshal_array_flags(proxy, opcode, interface, version, flags, args);
}

wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface,
                                 uint32_t version, uint32_t flags, ...) {
    wl_argument args[kMaxArguments] = {};
    va_list ap;
    va_start(ap, flags);
    const bool read = argumentsOf(interfaceOf(proxy)->methods[opcode].signature, ap, args);
    va_end(ap);
    if (!read) {
        errno = EINVAL;
        return nullptr;
    }
    return waylandFunctions().wl_proxy_marshal_array_flags(proxy, opcode, interface, version, flags, args);
}

int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
    return waylandFunctions().wl_proxy_add_listener(proxy, implementation, data);
}

void wl_proxy_destroy(wl_proxy* proxy) { waylandFunctions().wl_proxy_destroy(proxy); }

uint32_t wl_proxy_get_version(wl_proxy* proxy) { return waylandFunctions().wl_proxy_get_version(proxy); }

void* wl_proxy_get_user_data(wl_proxy* proxy) { return waylandFunctions().wl_proxy_get_user_data(proxy); }

void wl_proxy_set_user_data(wl_proxy* proxy, void* data) {
    waylandFunctions().wl_proxy_set_user_data(proxy, data);
}
