// The stand-in's objects, their makers and reference counts, and its
// CoreFoundation functions.
#include "objects.h"

#include <memory>

#include "platform/macos/utf16.h"

namespace drovane::apple_fake {

namespace {

int64_t live = 0;
int64_t badUses = 0;
std::vector<std::unique_ptr<Object>> freedObjects;

Object immortal(CFTypeID type, bool boolean = false) {
    Object object;
    object.type = type;
    object.immortal = true;
    object.boolean = boolean;
    return object;
}

Object trueObject = immortal(kBoolean, true);
Object falseObject = immortal(kBoolean, false);
Object nullInstance = immortal(kNull);

void freeObject(Object* object) {
    for (CFTypeRef item : object->items) releaseRef(item);
    for (auto& [key, value] : object->entries) {
        releaseRef(key);
        releaseRef(value);
    }
    for (auto& attribute : object->attributes) releaseRef(attribute.value);
    releaseRef(object->actionNames);
    object->actionNames = nullptr;
    object->items.clear();
    object->entries.clear();
    object->attributes.clear();
    freedObjects.emplace_back(object);
    --live;
}

AXValueRef boxed(AXValueType type, double first, double second, AXError error) {
    Object* object = make(kValue);
    object->boxType = type;
    object->first = first;
    object->second = second;
    object->boxedError = error;
    return refOf<AXValueRef>(object);
}

}  // namespace

Object* objectOf(CFTypeRef ref) { return const_cast<Object*>(static_cast<const Object*>(ref)); }

Object* make(CFTypeID type) {
    auto* object = new Object;
    object->type = type;
    ++live;
    return object;
}

CFTypeRef retainRef(CFTypeRef ref) {
    if (ref && !objectOf(ref)->immortal) ++objectOf(ref)->refs;
    return ref;
}

void releaseRef(CFTypeRef ref) {
    if (!ref) return;
    Object* object = objectOf(ref);
    if (object->immortal) return;
    if (object->refs <= 0) {
        ++badUses;
        return;
    }
    if (--object->refs == 0) freeObject(object);
}

bool isFreed(CFTypeRef ref) { return ref && !objectOf(ref)->immortal && objectOf(ref)->refs <= 0; }
void countBadUse() { ++badUses; }

CFBooleanRef booleanConstant(bool value) {
    return refOf<CFBooleanRef>(value ? &trueObject : &falseObject);
}

// The fake's own strings are made with the backend's conversion, which the
// backend's tests check on its own.
std::u16string utf16Of(std::string_view utf8) {
    const std::optional<std::vector<uint16_t>> units = platform::macos::utf16FromUtf8(utf8);
    if (!units) return {};
    return std::u16string(units->begin(), units->end());
}

double numberValue(const Object* number) {
    if (number->isFloat) return number->real;
    return number->wide ? static_cast<double>(number->wideValue)
                        : static_cast<double>(number->integer);
}

int64_t liveObjects() { return live; }
int64_t badReleases() { return badUses; }

void reset() {
    resetStrings();
    resetAccessibility();
    resetQuartz();
}

CFStringRef string(std::u16string_view text) {
    Object* object = make(kString);
    object->text = std::u16string(text);
    return refOf<CFStringRef>(object);
}

CFStringRef string(std::string_view utf8) { return string(utf16Of(utf8)); }

CFNumberRef integer(int64_t value) {
    Object* object = make(kNumber);
    object->integer = value;
    return refOf<CFNumberRef>(object);
}

CFNumberRef wideInteger(uint64_t value) {
    Object* object = make(kNumber);
    object->wide = true;
    object->wideValue = value;
    return refOf<CFNumberRef>(object);
}

CFNumberRef real(double value) {
    Object* object = make(kNumber);
    object->isFloat = true;
    object->real = value;
    return refOf<CFNumberRef>(object);
}

CFArrayRef array(std::initializer_list<CFTypeRef> items) {
    Object* object = make(kArray);
    for (CFTypeRef item : items) object->items.push_back(retainRef(item));
    return refOf<CFArrayRef>(object);
}

CFDictionaryRef dictionary(const Entries& entries) {
    Object* object = make(kDictionary);
    for (const auto& [key, value] : entries) {
        object->entries.emplace_back(retainRef(key), retainRef(value));
    }
    return refOf<CFDictionaryRef>(object);
}

CFDictionaryRef dictionary(std::initializer_list<std::pair<CFTypeRef, CFTypeRef>> entries) {
    return dictionary(Entries(entries));
}

AXValueRef boxedPoint(double x, double y) { return boxed(kAXValueTypeCGPoint, x, y, {}); }
AXValueRef boxedSize(double width, double height) {
    return boxed(kAXValueTypeCGSize, width, height, {});
}
AXValueRef boxedError(AXError error) { return boxed(kAXValueTypeAXError, 0, 0, error); }
AXValueRef boxedRange() { return boxed(static_cast<AXValueType>(4), 0, 0, {}); }
CFTypeRef nullObject() { return &nullInstance; }

AXUIElementRef element(std::string_view name) {
    Object* object = make(kElement);
    object->name = std::string(name);
    return refOf<AXUIElementRef>(object);
}

std::string nameOf(AXUIElementRef element) { return objectOf(element)->name; }

}  // namespace drovane::apple_fake

using namespace drovane::apple_fake;

struct CFArrayCallBacks {
    int unused;
};

extern "C" {

const CFArrayCallBacks kCFTypeArrayCallBacks{0};
const CFBooleanRef kCFBooleanTrue = booleanConstant(true);
const CFBooleanRef kCFBooleanFalse = booleanConstant(false);

CFTypeID CFGetTypeID(CFTypeRef cf) { return objectOf(cf)->type; }
CFTypeRef CFRetain(CFTypeRef cf) { return retainRef(cf); }
void CFRelease(CFTypeRef cf) {
    if (!cf) {
        countBadUse();  // the real one crashes
        return;
    }
    releaseRef(cf);
}
CFTypeID CFNullGetTypeID(void) { return kNull; }
// The fake hands out each element object itself, so identity is equality.
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) { return cf1 == cf2; }
CFHashCode CFHash(CFTypeRef cf) { return reinterpret_cast<CFHashCode>(cf); }

CFTypeID CFNumberGetTypeID(void) { return kNumber; }
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
    if (theType == kCFNumberDoubleType) return real(*static_cast<const double*>(valuePtr));
    return integer(*static_cast<const int64_t*>(valuePtr));
}
// As documented: the value is converted to the asked type, and the answer
// tells whether that was exact.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    const Object* object = objectOf(number);
    const double value = numberValue(object);
    if (theType == kCFNumberDoubleType) {
        *static_cast<double*>(valuePtr) = value;
        constexpr double kBeyondUint64 = 18446744073709551616.0;
        return !object->wide ||
               (value < kBeyondUint64 && static_cast<uint64_t>(value) == object->wideValue);
    }
    if (object->wide) {
        *static_cast<int64_t*>(valuePtr) = static_cast<int64_t>(object->wideValue);
        return false;
    }
    if (!object->isFloat) {
        *static_cast<int64_t*>(valuePtr) = object->integer;
        return true;
    }
    // A whole real within int64 converts exactly, as the platform's does.
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    const double real = object->real;
    const bool inRange = real >= -kBeyondInt64 && real < kBeyondInt64;
    const int64_t whole = inRange ? static_cast<int64_t>(real) : 0;
    *static_cast<int64_t*>(valuePtr) = whole;
    return inRange && static_cast<double>(whole) == real;
}
Boolean CFNumberIsFloatType(CFNumberRef number) { return objectOf(number)->isFloat; }
CFTypeID CFBooleanGetTypeID(void) { return kBoolean; }
Boolean CFBooleanGetValue(CFBooleanRef boolean) { return objectOf(boolean)->boolean; }

CFTypeID CFArrayGetTypeID(void) { return kArray; }
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks*) {
    Object* object = make(kArray);
    for (CFIndex i = 0; i < numValues; ++i) object->items.push_back(retainRef(values[i]));
    return refOf<CFArrayRef>(object);
}
CFIndex CFArrayGetCount(CFArrayRef theArray) {
    return static_cast<CFIndex>(objectOf(theArray)->items.size());
}
const void* CFArrayGetValueAtIndex(CFArrayRef theArray, CFIndex idx) {
    return objectOf(theArray)->items.at(static_cast<size_t>(idx));
}

CFTypeID CFDictionaryGetTypeID(void) { return kDictionary; }
CFIndex CFDictionaryGetCount(CFDictionaryRef theDict) {
    return static_cast<CFIndex>(objectOf(theDict)->entries.size());
}
void CFDictionaryGetKeysAndValues(CFDictionaryRef theDict, const void** keys,
                                  const void** values) {
    size_t i = 0;
    for (const auto& [key, value] : objectOf(theDict)->entries) {
        if (keys) keys[i] = key;
        if (values) values[i] = value;
        ++i;
    }
}

}  // extern "C"
