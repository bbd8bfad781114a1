// Unicode conversions the backend does itself: for platform strings that the
// platform's own UTF-8 conversion refuses, and for text written to other
// applications, which the platform's UTF-8 reader would not pass on whole (it
// drops a leading U+FEFF as a byte order mark). Portable, so they are tested
// on every build host.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drovane::platform::macos {

// UTF-8 of UTF-16 code units. A surrogate without its partner becomes
// U+FFFD; everything else converts exactly, U+0000 included.
std::string utf8FromUtf16(std::span<const uint16_t> units);

// UTF-16 code units of UTF-8 text, every character kept (a leading U+FEFF
// and U+0000 included); nothing when the bytes are not well-formed UTF-8.
std::optional<std::vector<uint16_t>> utf16FromUtf8(std::string_view utf8);

// Whether the bytes are well-formed UTF-8: no encoded surrogates, no overlong
// forms, nothing beyond U+10FFFF, no cut-off sequence.
bool isValidUtf8(std::string_view bytes);

}  // namespace drovane::platform::macos
