// Accessibility until the AT-SPI2 side lands: every query fails, as it does
// on a desktop whose applications offer no accessibility.
#include "platform/linux/objects.h"
#include "platform/linux/x11_desktop.h"

namespace drovane::platform {

namespace {
constexpr Error kCannotComplete = -25204;
}

Ref axApplication(int32_t pid) { return linux_desktop::newApplication(pid); }

void readBatch(std::span<const Ref>, std::span<const std::string_view>, std::span<Read> out) {
    for (Read& read : out) read = Read{kCannotComplete, nullptr};
}

Error axSetAttribute(Ref, std::string_view, const WriteValue&) { return kCannotComplete; }
Error axPerformAction(Ref, std::string_view) { return kCannotComplete; }
Error axElementAtPosition(Ref, float, float, Ref* out) {
    if (out) *out = nullptr;
    return kCannotComplete;
}
bool axIsProcessTrusted() { return linux_desktop::displayUsable(); }

}  // namespace drovane::platform

namespace drovane::platform::linux_desktop {
void lastElementReleased() {}
}  // namespace drovane::platform::linux_desktop
