// activateApplication: the application of a process is brought forward by
// activating its topmost window.
#include "platform/linux/process_windows.h"
#include "platform/platform.h"

namespace drovane::platform {

using namespace linux_desktop;

// The running application of a process is activated by activating its
// topmost window; a process with no window is not one the desktop can bring
// forward. An application that owns the active window is active already:
// activating its topmost window then could undo the raising of another of
// its windows that the window manager has just been asked for.
bool activateApplication(int32_t pid) { return bringProcessForward(pid); }

}  // namespace drovane::platform
