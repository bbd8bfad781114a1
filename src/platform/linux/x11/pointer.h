// Pointer and wheel events on the X display: through XTEST for the whole
// desktop, and as events sent to one window for a single process.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/wheel.h"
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

}  // namespace drovane::platform::linux_desktop
