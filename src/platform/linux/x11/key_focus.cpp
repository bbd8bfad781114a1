// Activating a process's window before its keys, and remembering a refusal.
#include "platform/linux/x11/key_focus.h"

#include <unistd.h>

#include "platform/linux/x11/process_windows.h"
#include "platform/linux/x11/state.h"

namespace drovane::platform::linux_desktop {

namespace {

constexpr int kFocusPolls = 100;
constexpr useconds_t kFocusPollUs = 5000;
constexpr auto kRefusalMemory = std::chrono::milliseconds(600);

}  // namespace

bool focusOn(Display& d, int32_t pid, bool typingText) {
    std::optional<Refusal>& refusal = xState().refusal;
    if (refusal && refusal->pid == pid &&
        (typingText || std::chrono::steady_clock::now() - refusal->at < kRefusalMemory))
        return false;
    refusal.reset();
    if (x11::ownsActiveWindow(pid)) return true;
    if (x11::activateTopWindow(pid)) {
        for (int i = 0; i < kFocusPolls; ++i) {
            usleep(kFocusPollUs);
            if (x11::ownsActiveWindow(pid)) return true;
        }
    }
    drainEvents(d);
    refusal = Refusal{pid, std::chrono::steady_clock::now()};
    return false;
}

void forgetRefusal() { xState().refusal.reset(); }

}  // namespace drovane::platform::linux_desktop
