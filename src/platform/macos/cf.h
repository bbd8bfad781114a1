// The bridge between the seam's opaque Ref and CoreFoundation objects, and a
// scoped holder for the CoreFoundation references the backend obtains for its
// own use (names, values to write, lists it unpacks).
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace drovane::platform::macos {

// A Ref is a CoreFoundation object under another name. These are the only
// casts between the two.
inline CFTypeRef cf(Ref ref) { return static_cast<CFTypeRef>(ref); }
inline Ref toRef(CFTypeRef value) { return static_cast<Ref>(value); }
// The typed reference (AXUIElementRef, CGEventRef, ...) of a Ref. Some of
// those types point to non-const structs, so the constness of Ref goes here.
template <class T>
T cfAs(Ref ref) {
    return static_cast<T>(const_cast<void*>(static_cast<const void*>(ref)));
}

// Owns one CoreFoundation reference of type T and releases it when it goes.
template <class T>
class CfOwned {
public:
    CfOwned() = default;
    explicit CfOwned(T ref) : ref_(ref) {}
    CfOwned(const CfOwned&) = delete;
    CfOwned& operator=(const CfOwned&) = delete;
    CfOwned(CfOwned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    CfOwned& operator=(CfOwned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.ref_, nullptr));
        return *this;
    }
    ~CfOwned() { reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Hands the reference to the caller, who then owns it.
    T take() { return std::exchange(ref_, nullptr); }
    void reset(T ref = nullptr) {
        if (T old = std::exchange(ref_, ref)) CFRelease(old);
    }
    // For the out-parameter of a Copy-style call.
    T* out() {
        reset();
        return &ref_;
    }

private:
    T ref_ = nullptr;
};

// A platform string of UTF-8 text; empty when the text is not valid UTF-8.
CfOwned<CFStringRef> cfString(std::string_view utf8);
// The UTF-8 text of a platform string. Text that is not valid Unicode (a lone
// surrogate) comes out with U+FFFD in its place.
std::string utf8Of(CFStringRef string);

}  // namespace drovane::platform::macos
