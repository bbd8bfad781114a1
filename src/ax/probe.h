// What lies under a screen point of an application: the element chain that
// the accessibility actions would walk, as node records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace drovane {

inline constexpr std::string_view kHitTestFailed = R"({"ok":false,"error":"hit-test failed"})";

// The report as one line of JSON: an array of records, "i" counting from the
// hit element, or the failure object when nothing was hit. Empty when the
// report could not be written, in which case nothing is printed.
std::string axProbeJson(int32_t pid, platform::Point at, std::optional<platform::Point> window);
void axProbe(int32_t pid, platform::Point at, std::optional<platform::Point> window);

}  // namespace drovane
