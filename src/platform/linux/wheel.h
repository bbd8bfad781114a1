// How far one command turns the wheel, on any desktop: whole lines, at a
// bound, so a wheel of any size makes a bounded number of events.
#pragma once

#include <cstdint>

namespace drovane::platform::linux_desktop {

// One line of wheel is this many pixels, and one command turns the wheel at
// most this many lines.
inline constexpr int32_t kPixelsPerLine = 10;
inline constexpr int32_t kMaxLinesPerScroll = 100;

// The wheel presses for an amount in pixels: one per line or part of a line,
// at most kMaxLinesPerScroll; the sign is the direction (positive: up).
int32_t wheelLines(int32_t pixels);

}  // namespace drovane::platform::linux_desktop
