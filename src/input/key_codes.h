// The keys that can be pressed by name, made once at start-up and only read
// afterwards.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"

namespace drovane {

// Key name (lower case, matched exactly) to key.
using KeyCodes = std::map<std::string, platform::Key, std::less<>>;

// The named keys of the seam (platform::kNamedKeys), for lookup by name.
KeyCodes makeKeyCodes();

// The table pressKey looks names up in; empty until buildKeyCodes() runs.
extern KeyCodes keyCodes;
void buildKeyCodes();

}  // namespace drovane
