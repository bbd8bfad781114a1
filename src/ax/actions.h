// Press, open and context-menu actions on the element chain under a point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ax/hit_test.h"

namespace drovane {

bool axPerform(std::span<const ElementRef> elements, std::string_view action);
bool axSelectRow(std::span<const ElementRef> elements);
// Each acts on the chain under `at`, found in the window whose origin is
// `window` when one is named (see axChainAt).
bool axClick(int32_t pid, Point at, std::optional<Point> window);
bool axDoubleClick(int32_t pid, Point at, std::optional<Point> window);
bool axShowMenu(int32_t pid, Point at, std::optional<Point> window);

}  // namespace drovane
