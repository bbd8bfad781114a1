// Making command lines valid UTF-8 before they are decoded.
#pragma once

#include <string>
#include <string_view>

namespace drovane {

bool isValidUtf8(std::string_view text);

// `text` with each maximal ill-formed subpart (the longest start of a
// well-formed sequence that breaks off, or else a single byte) replaced by
// U+FFFD, the practice Unicode recommends.
std::string replaceInvalidUtf8(std::string_view text);

}  // namespace drovane
