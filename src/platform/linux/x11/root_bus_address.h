// The accessibility bus address on the X root window (property AT_SPI_BUS).
//
// The bus launcher publishes it there, for a desktop whose session bus cannot
// tell it.
#pragma once

#include <optional>
#include <string>

namespace drovane::platform::linux_desktop {

std::optional<std::string> rootWindowBusAddress();

}  // namespace drovane::platform::linux_desktop
