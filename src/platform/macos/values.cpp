// Reference counting and the reading of values: CoreFoundation objects and
// the accessibility interface's boxed geometry.
#include <ApplicationServices/ApplicationServices.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>

#include <limits>

#include "platform/macos/cf.h"
#include "platform/whole_number.h"
#include "platform/macos/window_list.h"
#include "platform/platform.h"

namespace drovane::platform {

using macos::cf;
using macos::cfAs;
using macos::CfOwned;
using macos::toRef;

Ref retain(Ref ref) {
    if (ref) CFRetain(cf(ref));
    return ref;
}

void release(Ref ref) {
    if (ref) CFRelease(cf(ref));
}

// AXUIElementRefs compare and hash by the element they name.
bool sameElement(Ref a, Ref b) {
    if (!a || !b) return false;
    return CFGetTypeID(cf(a)) == AXUIElementGetTypeID() &&
           CFGetTypeID(cf(b)) == AXUIElementGetTypeID() && CFEqual(cf(a), cf(b));
}

size_t elementHash(Ref element) { return element ? static_cast<size_t>(CFHash(cf(element))) : 0; }

Kind kindOf(Ref value) {
    if (!value) return Kind::none;
    const CFTypeID type = CFGetTypeID(cf(value));
    if (type == CFStringGetTypeID()) return Kind::string;
    if (type == CFNumberGetTypeID()) return Kind::number;
    if (type == CFBooleanGetTypeID()) return Kind::boolean;
    if (type == AXUIElementGetTypeID()) return Kind::element;
    if (type == CFArrayGetTypeID()) return Kind::list;
    if (type == CFDictionaryGetTypeID()) return Kind::dictionary;
    if (type == AXValueGetTypeID()) {
        switch (AXValueGetType(cfAs<AXValueRef>(value))) {
            case kAXValueTypeCGPoint: return Kind::boxedPoint;
            case kAXValueTypeCGSize: return Kind::boxedSize;
            default: return Kind::boxedOther;
        }
    }
    return Kind::other;
}

std::string stringOf(Ref value) {
    if (kindOf(value) != Kind::string) return {};
    return macos::utf8Of(cfAs<CFStringRef>(value));
}

double numberOf(Ref value) {
    if (kindOf(value) != Kind::number) return std::numeric_limits<double>::quiet_NaN();
    const auto number = cfAs<CFNumberRef>(value);
    if (!CFNumberIsFloatType(number)) {
        int64_t whole = 0;
        if (CFNumberGetValue(number, kCFNumberSInt64Type, &whole)) {
            return static_cast<double>(whole);
        }
    }
    // Floating-point numbers, and integers beyond int64, which the platform
    // converts to the nearest double.
    double result = std::numeric_limits<double>::quiet_NaN();
    CFNumberGetValue(number, kCFNumberDoubleType, &result);
    return result;
}

bool integerOf(Ref value, int64_t* out) {
    if (kindOf(value) != Kind::number) return false;
    const auto number = cfAs<CFNumberRef>(value);
    if (CFNumberIsFloatType(number)) {
        double real = 0;
        if (!CFNumberGetValue(number, kCFNumberDoubleType, &real)) return false;
        return wholeInt64(real, out);
    }
    // An integer type; the conversion fails for one beyond int64.
    int64_t whole = 0;
    if (!CFNumberGetValue(number, kCFNumberSInt64Type, &whole)) return false;
    *out = whole;
    return true;
}

bool booleanOf(Ref value) {
    if (kindOf(value) != Kind::boolean) return false;
    return CFBooleanGetValue(cfAs<CFBooleanRef>(value));
}

size_t listCount(Ref list) {
    if (kindOf(list) != Kind::list) return 0;
    const CFIndex count = CFArrayGetCount(cfAs<CFArrayRef>(list));
    return count > 0 ? static_cast<size_t>(count) : 0;
}

Ref listItem(Ref list, size_t index) {
    if (index >= listCount(list)) return nullptr;
    return toRef(CFArrayGetValueAtIndex(cfAs<CFArrayRef>(list), static_cast<CFIndex>(index)));
}

Ref dictionaryItem(Ref dictionary, std::string_view key) {
    if (kindOf(dictionary) != Kind::dictionary) return nullptr;
    const auto dict = cfAs<CFDictionaryRef>(dictionary);
    if (CFStringRef known = macos::windowInfoKey(key)) {
        return toRef(CFDictionaryGetValue(dict, known));
    }
    const CfOwned<CFStringRef> name = macos::cfString(key);
    if (!name) return nullptr;
    return toRef(CFDictionaryGetValue(dict, name.get()));
}

bool boxedPointOf(Ref value, Point* out) {
    if (kindOf(value) != Kind::boxedPoint) return false;
    CGPoint point{0, 0};
    if (!AXValueGetValue(cfAs<AXValueRef>(value), kAXValueTypeCGPoint, &point)) return false;
    *out = Point{point.x, point.y};
    return true;
}

bool boxedSizeOf(Ref value, Size* out) {
    if (kindOf(value) != Kind::boxedSize) return false;
    CGSize size{0, 0};
    if (!AXValueGetValue(cfAs<AXValueRef>(value), kAXValueTypeCGSize, &size)) return false;
    *out = Size{size.width, size.height};
    return true;
}

bool rectFromDictionary(Ref dictionary, Rect* out) {
    if (kindOf(dictionary) != Kind::dictionary) return false;
    CGRect rect{};
    if (!CGRectMakeWithDictionaryRepresentation(cfAs<CFDictionaryRef>(dictionary), &rect)) {
        return false;
    }
    *out = Rect{rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    return true;
}

}  // namespace drovane::platform
