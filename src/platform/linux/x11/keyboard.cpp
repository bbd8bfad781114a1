// A key event to the keys it presses.
#include "platform/linux/x11/keyboard.h"

#include <string_view>

#include "platform/linux/x11/key_focus.h"
#include "platform/linux/x11/named_keys.h"
#include "platform/linux/x11/state.h"
#include "platform/linux/x11/typing.h"

namespace drovane::platform::linux_desktop {

void postKeyEvent(Display& d, const InputEvent& event, std::optional<int32_t> pid) {
    if (!d.xtest) return;
    if (pid && !focusOn(d, *pid, xState().typing.active)) return;
    const KeyState state = event.type == EventType::keyDown ? KeyState::down : KeyState::up;
    if (event.key) {
        pressNamedKey(d, *event.key, event.modifiers.value_or(0), state);
    } else {
        if (state == KeyState::up) return;
        typeCharacter(d, std::u16string_view(event.text.data(), event.text.size()));
    }
    xcb_flush(d.connection);
    drainEvents(d);
}

}  // namespace drovane::platform::linux_desktop
