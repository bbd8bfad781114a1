// Appending text to, or erasing one character from, the focused element.
#pragma once

#include <cstdint>
#include <string_view>

namespace drovane {

// Whether axType erases the last character instead of appending.
enum class Backspace : bool { no = false, yes = true };

bool axType(int32_t pid, std::string_view text, Backspace backspace = Backspace::no);

}  // namespace drovane
