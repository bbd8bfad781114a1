// Synthesized pointer input: moves, clicks, drags and scroll-wheel turns.
// Every event goes out through deliver() before the operation returns.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace drovane {

using platform::EventType;
using platform::MouseButton;
using platform::Point;

inline constexpr uint32_t kMultiClickPauseUs = 40000;
inline constexpr int kDragSteps = 12;
inline constexpr uint32_t kDragStepPauseUs = 6000;
// The click state of an event that is no later click of a series: it
// carries none of the tool's.
inline constexpr int64_t kSingleClick = 1;

// Builds and delivers one mouse event. A click state of 2 or more goes with
// the event; 1 or less leaves the desktop's own.
void mouseEvent(EventType type, Point at, MouseButton button, std::optional<int32_t> pid,
                int64_t clickState);

// One mouse-moved event with the left button; no pause.
void movePointer(Point at, std::optional<int32_t> pid);

// `clicks` down-up pairs (fewer than 1 counts as 1), the second and later
// pairs carrying their click state, 40 ms apart.
void click(Point at, std::optional<int32_t> pid, MouseButton button = MouseButton::left,
           int clicks = 1);

// Left button down at `from`, twelve dragged steps 6 ms apart along the
// straight line, up at `to`.
void drag(Point from, Point to, std::optional<int32_t> pid);

// The wheel amount as a whole number of pixels: truncated toward zero, NaN
// as 0, anything beyond the 32-bit range (infinities included) as the
// nearest end of it.
int32_t wheelPixels(double wheel);

// One scroll-wheel event of whole pixels on the vertical wheel at `at`.
void scroll(Point at, double wheel, std::optional<int32_t> pid);

}  // namespace drovane
