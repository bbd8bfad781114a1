// These declarations exist only for the Linux compile check of the macOS
// backend (the macos_backend_compiles test). They are written from Apple's
// public documentation of each signature and hold only what the backend
// uses; the real build uses the SDK's headers and never sees this file.
#pragma once

#include <objc/objc.h>

extern "C" {

// Declared without a prototype, as the SDK does: every call must cast it to
// the function type of the method it sends.
void objc_msgSend(void);

}  // extern "C"
