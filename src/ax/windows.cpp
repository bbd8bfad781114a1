// The window list, printed.
#include "ax/windows.h"

#include "ax/json_writer.h"
#include "platform/output.h"
#include "platform/platform.h"

namespace drovane {

std::string windowsJson() {
    const std::optional<std::vector<platform::WindowInfo>> windows = platform::windowList();
    if (!windows) return "[]";
    return writeWindows(*windows).value_or("[]");
}

void listWindows() { printLine(windowsJson()); }

}  // namespace drovane
