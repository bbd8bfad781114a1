// A small stand-in for the parts of CoreFoundation, the accessibility
// interface and Quartz that the macOS backend calls, so that the backend's
// own logic (ownership, batching, conversions, the events it makes) runs in
// tests on any host. It behaves as our declarations describe the platform,
// no further: it shows that the backend does what it means to, not how
// macOS answers.
#pragma once

#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drovane::apple_fake {

// ---- Objects --------------------------------------------------------------

// Objects made and not yet freed (the immortal constants not counted).
int64_t liveObjects();
// Releases of a null or already freed object, and uses of a freed event or
// event source (the real ones crash).
int64_t badReleases();
// Forgets the counters, the logs, every answer set below and the last write.
void reset();

// Makers; each returns an object the caller owns (release it with CFRelease).
CFStringRef string(std::u16string_view text);
CFStringRef string(std::string_view utf8);
CFNumberRef integer(int64_t value);
// An integer of a type wider than int64 (the platform keeps such numbers).
CFNumberRef wideInteger(uint64_t value);
CFNumberRef real(double value);
CFArrayRef array(std::initializer_list<CFTypeRef> items);
// Entries in the order given, which is the order the dictionary lists them.
using Entries = std::vector<std::pair<CFTypeRef, CFTypeRef>>;
CFDictionaryRef dictionary(const Entries& entries);
CFDictionaryRef dictionary(std::initializer_list<std::pair<CFTypeRef, CFTypeRef>> entries);
AXValueRef boxedPoint(double x, double y);
AXValueRef boxedSize(double width, double height);
AXValueRef boxedError(AXError error);
AXValueRef boxedRange();
CFTypeRef nullObject();  // the shared null object, immortal
// An element; the name only tells it apart in tests.
AXUIElementRef element(std::string_view name = {});
std::string nameOf(AXUIElementRef element);

// ---- Accessibility --------------------------------------------------------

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

// ---- Quartz ---------------------------------------------------------------

// Every call to Quartz Event and Window Services since reset(), one line
// each, such as "CGEventCreateKeyboardEvent(source, 36, down) -> event 1":
// events are numbered as they are made, sources show as "source" or "no
// source", a creation that fails ends in "-> null".
const std::vector<std::string>& quartzCalls();
// A number as the log writes it: the shortest text that reads back as the
// same double.
std::string numberText(double value);
// The sources the events were made with since reset(), in order.
const std::vector<CGEventSourceRef>& eventSources();

// The `count`th event made after this call fails (1 is the next one).
void failEventCreation(int count);
// CGEventSourceCreate answers null.
void refuseEventSource();
// Where an event made without a source says the pointer is; none: such an
// event cannot be made.
void setPointer(std::optional<CGPoint> at);
// What the window list answers (retained; null: no list). Without this,
// an empty list.
void setWindowList(CFTypeRef list);

}  // namespace drovane::apple_fake
