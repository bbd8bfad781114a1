// Unicode conversions the backend does itself, for platform strings that the
// platform's own UTF-8 conversion refuses. Portable, so they are tested on
// every build host.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drovane::platform::macos {

// UTF-8 of UTF-16 code units. A surrogate without its partner becomes
// U+FFFD; everything else converts exactly, U+0000 included.
std::string utf8FromUtf16(std::span<const uint16_t> units);

// Whether the bytes are well-formed UTF-8: no encoded surrogates, no overlong
// forms, nothing beyond U+10FFFF, no cut-off sequence.
bool isValidUtf8(std::string_view bytes);

}  // namespace drovane::platform::macos
