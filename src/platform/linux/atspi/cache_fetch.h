// An application's whole cache (Cache.GetItems), fetched once per operation
// into the memo, where it fills the facts it can be trusted with.
#pragma once

#include <string>

#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

// Fetches the cache of the application at `bus`, once per operation, after
// asking the registry (once per process) for the event registration that
// switches the toolkits' caches on.
void ensureCache(Session& s, const std::string& bus);

}  // namespace drovane::platform::linux_desktop
