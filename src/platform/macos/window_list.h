// The window server's information keys under the names the seam gives them.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string_view>

namespace drovane::platform::macos {

// The window server's own key constant for one of the seam's kWindow* names;
// null for any other name.
CFStringRef windowInfoKey(std::string_view name);

}  // namespace drovane::platform::macos
