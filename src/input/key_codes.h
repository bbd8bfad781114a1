// The keys that can be pressed by name, and their virtual key codes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace drovane {

// Key name (lower case, matched exactly) to virtual key code.
using KeyCodes = std::map<std::string, uint16_t, std::less<>>;

// The fourteen named keys. There are deliberately no letters, digits,
// function or modifier keys: text goes through typeText, modifiers through
// the flags of a key press.
KeyCodes makeKeyCodes();

}  // namespace drovane
