// Raw AT-SPI2 action names (Action.GetName, never the localized ones) as
// macOS action names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovane::platform::linux_desktop {

// The macOS action of one raw action name on an element of `role`; a name
// with no counterpart comes back unchanged, so a host still sees it.
std::string macAction(std::string_view raw, uint32_t role);

// The macOS names of an element's raw action names, in order, each once.
std::vector<std::string> macActions(std::span<const std::string> raw, uint32_t role);

}  // namespace drovane::platform::linux_desktop
