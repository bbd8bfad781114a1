// The AT_SPI_BUS property of the root window.
#include "platform/linux/x11/root_bus_address.h"

#include <xcb/xcb.h>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// Read through the X side's own connection, opened if need be.
std::optional<std::string> rootWindowBusAddress() {
    Display* d = display();
    if (!d) return std::nullopt;
    static constexpr char kName[] = "AT_SPI_BUS";
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        d->connection, xcb_intern_atom(d->connection, 1, sizeof(kName) - 1, kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        d->connection, xcb_get_property(d->connection, 0, d->root, atom->atom, XCB_ATOM_STRING, 0, 4096),
        nullptr));
    if (!property || property->format != 8) return std::nullopt;
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0) return std::nullopt;
    const auto* text = static_cast<const char*>(xcb_get_property_value(property.get()));
    return std::string(text, static_cast<size_t>(length));
}

}  // namespace drovane::platform::linux_desktop
