// activateApplication: the application of a process is brought forward by
// activating its topmost window.
#include "platform/linux/x11/display.h"
#include "platform/linux/x11/own_window.h"
#include "platform/linux/x11/process_windows.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

// The running application of a process is activated by activating its
// topmost window; a process with no window is not one the desktop can bring
// forward. An application that owns the active window is active already:
// activating its topmost window then could undo the raising of another of
// its windows that the window manager has just been asked for, so the
// manager is let to handle what was asked before.
bool activateApplication(int32_t pid) {
    Display* d = display();
    if (!d) return false;
    waitForWindowManager(*d);
    if (ownsActiveWindow(pid)) return true;
    return activateTopWindow(pid);
}

}  // namespace drovane::platform
