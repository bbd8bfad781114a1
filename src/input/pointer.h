// Synthesized pointer input: moves, clicks, drags and scroll-wheel turns.
// Every event is built from `src`, delivered by deliver() and released
// before the operation returns.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace drovane {

using platform::kLeftMouseDown;
using platform::kLeftMouseDragged;
using platform::kLeftMouseUp;
using platform::kMouseMoved;
using platform::kRightMouseDown;
using platform::kRightMouseUp;
// Buttons.
inline constexpr uint32_t kButtonLeft = 0;
inline constexpr uint32_t kButtonRight = 1;

inline constexpr uint32_t kMultiClickPauseUs = 40000;
inline constexpr int kDragSteps = 12;
inline constexpr uint32_t kDragStepPauseUs = 6000;

// Builds and delivers one mouse event. A click state of 2 or more is written
// into the event; 1 or less leaves what creation set.
void mouseEvent(uint32_t type, platform::Point at, uint32_t button, std::optional<int32_t> pid,
                int64_t clickState);

// One mouse-moved event with the left button; no pause.
void movePointer(platform::Point at, std::optional<int32_t> pid);

// `clicks` down-up pairs (fewer than 1 counts as 1), the second and later
// pairs carrying their click state, 40 ms apart.
void click(platform::Point at, std::optional<int32_t> pid, bool right = false, int clicks = 1);

// Left button down at `from`, twelve dragged steps 6 ms apart along the
// straight line, up at `to`.
void drag(platform::Point from, platform::Point to, std::optional<int32_t> pid);

// The wheel amount as a whole number of pixels: truncated toward zero, NaN
// as 0, anything beyond the 32-bit range (infinities included) as the
// nearest end of it.
int32_t wheelPixels(double wheel);

// One pixel-unit scroll-wheel event on the vertical wheel at `at`.
void scroll(platform::Point at, double wheel, std::optional<int32_t> pid);

}  // namespace drovane
