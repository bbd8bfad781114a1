// The on-screen windows as the window server reports them.
#pragma once

#include <string>

namespace drovane {

// The window list as one line of JSON, "[]" when there is nothing to list.
std::string windowsJson();
void listWindows();

}  // namespace drovane
