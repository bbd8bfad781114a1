// Text made valid UTF-8, and text as code points.
//
// Text that arrives from other programs (window titles, class names) is made
// valid UTF-8 before it goes anywhere, since every line the tool prints must
// be.
#pragma once

#include <string>
#include <string_view>

namespace drovane::platform::linux_desktop {

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// ISO 8859-1 (the X STRING encoding) as UTF-8.
std::string latin1ToUtf8(std::string_view text);

// The code points of UTF-8 text; bytes that do not decode become U+FFFD.
std::u32string codePointsOfUtf8(std::string_view text);

// The code points of UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::u32string codePointsOf(std::u16string_view units);

}  // namespace drovane::platform::linux_desktop
