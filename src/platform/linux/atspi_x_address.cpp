#include "platform/linux/atspi_x_address.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace drovane::platform::linux_desktop {

namespace {

struct ConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XReply = std::unique_ptr<T, ReplyFree>;

}  // namespace

// A connection of its own, opened and closed here: this runs once, when the
// session bus has no answer, and keeps the X side's connection out of it.
std::optional<std::string> rootWindowBusAddress() {
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, ConnectionClose> connection(xcb_connect(nullptr, &screenNumber));
    if (!connection || xcb_connection_has_error(connection.get())) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem <= 0 || !screens.data) return std::nullopt;
    const xcb_window_t root = screens.data->root;

    static constexpr char kName[] = "AT_SPI_BUS";
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection.get(), 1, sizeof(kName) - 1, kName);
    XReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection.get(), atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;

    const xcb_get_property_cookie_t propertyCookie =
        xcb_get_property(connection.get(), 0, root, atom->atom, XCB_ATOM_STRING, 0, 4096);
    XReply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection.get(), propertyCookie, nullptr));
    if (!property || property->format != 8) return std::nullopt;
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0) return std::nullopt;
    const auto* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    return std::string(text, static_cast<size_t>(length));
}

}  // namespace drovane::platform::linux_desktop
