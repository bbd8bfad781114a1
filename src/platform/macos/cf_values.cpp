// The conversions of cf_values.h.
#include "platform/macos/cf_values.h"

#include <ApplicationServices/ApplicationServices.h>
#include <CoreGraphics/CoreGraphics.h>

#include <limits>
#include <utility>
#include <vector>

#include "platform/macos/cf_string.h"
#include "platform/macos/element.h"

namespace drovane::platform::macos {

namespace {

// An integer type keeps its exact value when it fits in int64; a float type
// and an integer beyond int64 (which the platform then converts to the
// nearest double) become a double.
Value numberOf(CFNumberRef number) {
    if (!CFNumberIsFloatType(number)) {
        int64_t whole = 0;
        if (CFNumberGetValue(number, kCFNumberSInt64Type, &whole)) return Value(whole);
    }
    // The result reports a lossy conversion, which an integer beyond int64
    // is; the nearest double is what is wanted then.
    double real = std::numeric_limits<double>::quiet_NaN();
    CFNumberGetValue(number, kCFNumberDoubleType, &real);
    return Value(real);
}

Boxed boxedOf(AXValueRef boxed) {
    switch (AXValueGetType(boxed)) {
        case kAXValueTypeCGPoint: {
            CGPoint point{0, 0};
            AXValueGetValue(boxed, kAXValueTypeCGPoint, &point);
            return Boxed{Boxed::Shape::point, point.x, point.y};
        }
        case kAXValueTypeCGSize: {
            CGSize size{0, 0};
            AXValueGetValue(boxed, kAXValueTypeCGSize, &size);
            return Boxed{Boxed::Shape::size, size.width, size.height};
        }
        default:
            return Boxed{};
    }
}

List listOf(CFArrayRef array) {
    const CFIndex count = CFArrayGetCount(array);
    if (count <= 0) return {};
    std::vector<Value> items;
    items.reserve(static_cast<size_t>(count));
    for (CFIndex i = 0; i < count; ++i) items.push_back(valueOf(CFArrayGetValueAtIndex(array, i)));
    return List(std::move(items));
}

// The seam names entries by text, so an entry under any other kind of key
// has no name there and is left out.
Dictionary dictionaryOf(CFDictionaryRef dictionary) {
    const CFIndex count = CFDictionaryGetCount(dictionary);
    Dictionary entries;
    if (count <= 0) return entries;
    std::vector<const void*> keys(static_cast<size_t>(count));
    std::vector<const void*> values(static_cast<size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    entries.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i] || CFGetTypeID(keys[i]) != CFStringGetTypeID()) continue;
        entries.emplace_back(utf8Of(static_cast<CFStringRef>(keys[i])), valueOf(values[i]));
    }
    return entries;
}

}  // namespace

Value valueOf(CFTypeRef object) {
    if (!object) return {};
    const CFTypeID type = CFGetTypeID(object);
    if (type == CFStringGetTypeID()) return Value(utf8Of(static_cast<CFStringRef>(object)));
    if (type == CFNumberGetTypeID()) return numberOf(static_cast<CFNumberRef>(object));
    if (type == CFBooleanGetTypeID()) {
        return Value(CFBooleanGetValue(static_cast<CFBooleanRef>(object)) != 0);
    }
    if (type == AXUIElementGetTypeID()) {
        return Value(retainElement(static_cast<AXUIElementRef>(object)));
    }
    if (type == CFArrayGetTypeID()) return Value(listOf(static_cast<CFArrayRef>(object)));
    if (type == CFDictionaryGetTypeID()) {
        return Value(dictionaryOf(static_cast<CFDictionaryRef>(object)));
    }
    if (type == AXValueGetTypeID()) return Value(boxedOf(static_cast<AXValueRef>(object)));
    return Value(Unknown{});
}

CfOwned<CFTypeRef> writableOf(const Value& value) {
    if (const bool* flag = booleanIn(value)) {
        return CfOwned<CFTypeRef>(CFRetain(*flag ? kCFBooleanTrue : kCFBooleanFalse));
    }
    if (const std::optional<double> number = numberIn(value)) {
        const double real = *number;
        return CfOwned<CFTypeRef>(CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
    }
    if (const std::string* text = stringIn(value)) {
        return CfOwned<CFTypeRef>(cfString(*text).take());
    }
    return {};
}

}  // namespace drovane::platform::macos
