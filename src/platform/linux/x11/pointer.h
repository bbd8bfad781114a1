// Pointer and wheel events on the X display: through XTEST for the whole
// desktop, and as events sent to one window for a single process.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/x11/display.h"
#include "platform/platform.h"

namespace drovane::platform::linux_desktop {

// With a pid, the events go to that process's topmost window under the
// point (while a button is held, to the window where it went down), or
// nowhere.
void postPointerEvent(Display& d, const InputEvent& event, std::optional<int32_t> pid);

// X's buttons.
inline constexpr uint8_t kLeftButton = 1;
inline constexpr uint8_t kRightButton = 3;
inline constexpr uint8_t kWheelUp = 4;
inline constexpr uint8_t kWheelDown = 5;

// What a pointer event does with a button: press or release which one, or
// nothing beyond moving the pointer.
enum class ButtonState : bool { up = false, down = true };
struct ButtonChange {
    uint8_t button = 0;  // 0: none
    ButtonState state = ButtonState::up;
};
ButtonChange buttonChangeOf(EventType type);

// One line of wheel is this many pixels, and one command turns the wheel at
// most this many lines.
inline constexpr int32_t kPixelsPerLine = 10;
inline constexpr int32_t kMaxLinesPerScroll = 100;

// The wheel presses for an amount in pixels: one per line or part of a line,
// at most kMaxLinesPerScroll; the sign is the direction (positive: up).
int32_t wheelLines(int32_t pixels);

}  // namespace drovane::platform::linux_desktop
