// The applications on the accessibility bus and their processes.
//
// They come from the registry's list of applications and the bus daemon,
// never from calling an application: a hung one does not stall the lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/atspi/session.h"

namespace drovane::platform::linux_desktop {

// The applications, listed on the first call of an operation.
const Applications& applicationsOf(Session& s);

// The unique bus name of the application of `pid` ("" when none), and the
// process of a bus name.
std::string busOfProcess(Session& s, int32_t pid);
std::optional<int32_t> processOfBus(Session& s, const std::string& bus);

}  // namespace drovane::platform::linux_desktop
