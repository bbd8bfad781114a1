// The keys that can be pressed by name, and their virtual key codes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace drovane {

// Key name (lower case, matched exactly) to virtual key code.
using KeyCodes = std::map<std::string, uint16_t, std::less<>>;

// The named keys of the seam (platform::kNamedKeys), for lookup by name.
KeyCodes makeKeyCodes();

}  // namespace drovane
