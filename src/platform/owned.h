// A scoped holder for one owned platform reference: released when the holder
// goes, so no early return can leak a reference into another process.
#pragma once

#include <utility>

#include "platform/platform.h"

namespace drovane::platform {

class Owned {
public:
    Owned() = default;
    explicit Owned(Ref ref) : ref_(ref) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.ref_, nullptr));
        return *this;
    }
    ~Owned() { release(ref_); }

    Ref get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Hands the reference to the caller, who then owns it.
    Ref take() { return std::exchange(ref_, nullptr); }
    void reset(Ref ref = nullptr) { release(std::exchange(ref_, ref)); }
    // For out-parameters of Copy-style calls: releases what is held first.
    Ref* out() {
        reset();
        return &ref_;
    }

private:
    Ref ref_ = nullptr;
};

// Takes a borrowed reference into ownership by retaining it.
inline Owned retained(Ref ref) { return Owned(retain(ref)); }

}  // namespace drovane::platform
