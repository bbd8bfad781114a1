// A small stand-in for the parts of CoreFoundation and the accessibility
// interface that the macOS backend reads and writes, so that the backend's own
// logic (ownership, batching, conversions) runs in tests on any host. It
// behaves as our declarations describe the platform, no further: it shows
// that the backend does what it means to, not how macOS answers.
#pragma once

#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace drovane::apple_fake {

// Objects made and not yet freed (the immortal constants not counted).
int64_t liveObjects();
// Releases of a null or already freed object (the real ones crash).
int64_t badReleases();
// Forgets the counters, the hit-test answer and the last write.
void reset();

// Makers; each returns an object the caller owns (release it with CFRelease).
CFStringRef string(std::u16string_view text);
CFStringRef string(std::string_view utf8);
CFNumberRef integer(int64_t value);
CFNumberRef real(double value);
CFArrayRef array(std::initializer_list<CFTypeRef> items);
CFDictionaryRef dictionary(std::initializer_list<std::pair<CFTypeRef, CFTypeRef>> entries);
AXValueRef boxedPoint(double x, double y);
AXValueRef boxedSize(double width, double height);
AXValueRef boxedError(AXError error);
AXValueRef boxedRange();
CFTypeRef nullObject();  // the shared null object, immortal
AXUIElementRef element();

// Element state. Values are retained by the element.
void setAttribute(AXUIElementRef element, std::string_view name, CFTypeRef value);
void setAttributeError(AXUIElementRef element, std::string_view name, AXError error);
void setActionNames(AXUIElementRef element, CFArrayRef names);
void setActionNamesError(AXUIElementRef element, AXError error);
// The multiple-attribute read fails as a whole / returns only `count` entries.
void setMultipleError(AXUIElementRef element, AXError error);
void setMultipleShort(AXUIElementRef element, size_t count);
// What a write of any attribute returns; writes are kept as attributes.
void setWriteResult(AXUIElementRef element, AXError result);

// The answer of every element-at-position request: an error code, and an
// element handed out with it (also on error, to check that it is released).
void setHit(AXError error, AXUIElementRef element);

// How the platform's UTF-8 conversion treats a lone surrogate with a loss
// byte of 0: it stops there, or it writes the surrogate's three bytes.
enum class LoneSurrogate { stops, encoded };
void setLoneSurrogate(LoneSurrogate mode);

struct Calls {
    int singleReads = 0;
    int multipleReads = 0;
    int actionNameReads = 0;
    int writes = 0;
    int actions = 0;
    int appKitLoads = 0;  // asked for AppKit (the backend's loadAppKit)
};
const Calls& calls();
// The value of the last write (borrowed; kept until reset()).
CFTypeRef lastWritten();

}  // namespace drovane::apple_fake
