// Appending text to, or erasing one character from, the focused element.
#pragma once

#include <cstdint>
#include <string_view>

namespace drovane {

bool axType(int32_t pid, std::string_view text, bool backspace = false);

}  // namespace drovane
