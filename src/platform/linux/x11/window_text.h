// The text a window carries: its title and the name of its owner.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/x11/display.h"

namespace drovane::platform::linux_desktop {

// The answers of _NET_WM_NAME and WM_NAME: the first, else the second
// (Latin-1 unless it says UTF-8), without trailing terminators; "" with
// neither.
std::string titleOf(Display& d, xcb_get_property_cookie_t netName, xcb_get_property_cookie_t wmName);

// The class of WM_CLASS, else the name of the process `pid`.
std::string ownerOf(Display& d, xcb_get_property_cookie_t wmClass, std::optional<int64_t> pid);

}  // namespace drovane::platform::linux_desktop
