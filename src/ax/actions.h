// Press, open and context-menu actions on the element chain under a point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ax/hit_test.h"

namespace drovane {

bool axPerform(std::span<const Owned> elements, std::string_view action);
bool axSelectRow(std::span<const Owned> elements);
bool axClick(int32_t pid, double x, double y, std::optional<double> winX,
             std::optional<double> winY);
bool axDoubleClick(int32_t pid, double x, double y, std::optional<double> winX,
                   std::optional<double> winY);
bool axShowMenu(int32_t pid, double x, double y, std::optional<double> winX,
                std::optional<double> winY);

}  // namespace drovane
