// The stand-in's Objective-C runtime, which knows no classes, and its
// AppKit loader.
#include <objc/message.h>
#include <objc/runtime.h>

#include "objects.h"
#include "platform/macos/appkit.h"

extern "C" {

// Without classes, activation finds no application and sends no message.
id objc_getClass(const char*) { return nullptr; }
SEL sel_registerName(const char*) { return nullptr; }
void objc_msgSend(void) {}

}  // extern "C"

// Stands in for the backend's appkit.cpp, which loads AppKit from where only
// a Mac has it: counts the requests, and reports AppKit loaded.
namespace drovane::platform::macos {
bool loadAppKit() {
    apple_fake::countAppKitLoad();
    return true;
}
}  // namespace drovane::platform::macos
