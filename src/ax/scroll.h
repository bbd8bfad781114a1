// Scrolling the content under a point through accessibility.
#pragma once

#include <cstdint>
#include <optional>

namespace drovane {

bool axScroll(int32_t pid, double x, double y, double wheel, std::optional<double> winX,
              std::optional<double> winY);

}  // namespace drovane
