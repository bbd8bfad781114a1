// Posting the seam's events on the X display: through XTEST for the whole
// desktop, and as events sent to one window for a single process.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/linux/display.h"
#include "platform/linux/objects.h"

namespace drovane::platform::linux_desktop {

// Mouse and scroll-wheel events. With a pid, the events go to that
// process's topmost window under the point (while a button is held, to the
// window where it went down), or nowhere.
void postPointerEvent(Display& d, const EventData& event, std::optional<int32_t> pid);

// Keyboard events. With a pid, the process's topmost window is made active
// first when it is not; without one becoming active the keys go nowhere.
void postKeyEvent(Display& d, const EventData& event, std::optional<int32_t> pid);

// One line of wheel is this many pixels, and one command turns the wheel at
// most this many lines.
inline constexpr int32_t kPixelsPerLine = 10;
inline constexpr int32_t kMaxLinesPerScroll = 100;

// The wheel presses for an amount in pixels: one per line or part of a line,
// at most kMaxLinesPerScroll; the sign is the direction.
int32_t wheelLines(int32_t pixels);

// The text about to be typed, and the end of it (see platform.h).
void beginTyping(std::string_view text);
void endTyping();

}  // namespace drovane::platform::linux_desktop
