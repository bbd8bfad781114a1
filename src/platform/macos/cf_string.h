// CoreFoundation strings to and from the UTF-8 text of the seam.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <string_view>

#include "platform/macos/cf_owned.h"

namespace drovane::platform::macos {

// A platform string of UTF-8 text; empty when the text is not valid UTF-8.
CfOwned<CFStringRef> cfString(std::string_view utf8);
// The UTF-8 text of a platform string. Text that is not valid Unicode (a lone
// surrogate) comes out with U+FFFD in its place.
std::string utf8Of(CFStringRef string);

}  // namespace drovane::platform::macos
