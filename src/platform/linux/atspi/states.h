// AT-SPI2 state sets: GetState answers two 32-bit words, state n being bit
// n % 32 of word n / 32; here they are one 64-bit set.
#pragma once

#include <cstdint>

namespace drovane::platform::linux_desktop {

using StateSet = uint64_t;

// AtspiStateType numbers of the states the accessibility side reads.
namespace atspi_state {
inline constexpr unsigned kActive = 1;
inline constexpr unsigned kChecked = 4;
inline constexpr unsigned kEditable = 7;
inline constexpr unsigned kEnabled = 8;
inline constexpr unsigned kFocusable = 11;
inline constexpr unsigned kFocused = 12;
inline constexpr unsigned kHorizontal = 14;
inline constexpr unsigned kMultiLine = 17;
inline constexpr unsigned kPressed = 20;
inline constexpr unsigned kSelected = 23;
inline constexpr unsigned kShowing = 25;
inline constexpr unsigned kVertical = 29;
inline constexpr unsigned kVisible = 30;
}  // namespace atspi_state

constexpr bool hasState(StateSet states, unsigned state) {
    return state < 64 && ((states >> state) & 1U) != 0;
}

constexpr StateSet stateBit(unsigned state) { return state < 64 ? StateSet{1} << state : 0; }

}  // namespace drovane::platform::linux_desktop
