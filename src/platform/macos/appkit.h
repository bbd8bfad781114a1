// AppKit comes into the process only when something needs it.
#pragma once

namespace drovane::platform::macos {

// Loads AppKit the first time it is called; later calls only report. True
// when AppKit, and with it NSRunningApplication, is in the process.
bool loadAppKit();

}  // namespace drovane::platform::macos
