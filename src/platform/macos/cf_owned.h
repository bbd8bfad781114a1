// A scoped holder for one CoreFoundation reference the backend owns (the
// result of a Create or Copy call), released when the holder goes, so that
// no early return leaks a reference into the window server or another
// application.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <utility>

namespace drovane::platform::macos {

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

}  // namespace drovane::platform::macos
