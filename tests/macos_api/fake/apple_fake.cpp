#include "apple_fake.h"

#include <CoreGraphics/CoreGraphics.h>
#include <objc/message.h>
#include <objc/runtime.h>

#include <utf8proc.h>

#include "platform/macos/appkit.h"
#include "platform/macos/utf16.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drovane::apple_fake {
namespace {

constexpr AXError kUnsupported = static_cast<AXError>(-25205);

enum TypeId : CFTypeID {
    kString = 1,
    kNumber,
    kBoolean,
    kArray,
    kDictionary,
    kNull,
    kElement,
    kValue,
};

struct Attribute {
    std::u16string name;
    AXError error = kAXErrorSuccess;
    CFTypeRef value = nullptr;  // retained
};

struct Object {
    CFTypeID type = 0;
    int64_t refs = 1;
    bool immortal = false;
    // strings
    std::u16string text;
    // numbers and booleans
    bool isFloat = false;
    double real = 0;
    int64_t integer = 0;
    bool boolean = false;
    // arrays and dictionaries; everything held is retained
    std::vector<CFTypeRef> items;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
    // boxed values
    AXValueType boxType = static_cast<AXValueType>(0);
    double first = 0;
    double second = 0;
    AXError boxedError = kAXErrorSuccess;
    // elements
    std::vector<Attribute> attributes;
    CFTypeRef actionNames = nullptr;  // retained
    AXError actionNamesError = kAXErrorSuccess;
    AXError multipleError = kAXErrorSuccess;
    size_t multipleShort = std::numeric_limits<size_t>::max();
    AXError writeResult = kAXErrorSuccess;
};

int64_t live = 0;
int64_t badReleaseCount = 0;
// Freed objects stay here until the process ends, so that a release of one is
// counted rather than a touch of freed memory.
std::vector<std::unique_ptr<Object>> freedObjects;
Calls callCounts;
CFTypeRef lastWrite = nullptr;
AXError hitError = kAXErrorSuccess;
CFTypeRef hitElement = nullptr;
LoneSurrogate loneSurrogate = LoneSurrogate::stops;

Object* objectOf(CFTypeRef ref) { return const_cast<Object*>(static_cast<const Object*>(ref)); }
template <class T>
T refOf(const Object* object) {
    return reinterpret_cast<T>(object);
}

Object* make(CFTypeID type) {
    auto* object = new Object;
    object->type = type;
    ++live;
    return object;
}

Object immortal(CFTypeID type, std::u16string text = {}, bool boolean = false) {
    Object object;
    object.type = type;
    object.immortal = true;
    object.text = std::move(text);
    object.boolean = boolean;
    return object;
}

Object trueObject = immortal(kBoolean, {}, true);
Object falseObject = immortal(kBoolean, {}, false);
Object nullInstance = immortal(kNull);
Object windowNumberKey = immortal(kString, u"kCGWindowNumber");
Object windowOwnerPidKey = immortal(kString, u"kCGWindowOwnerPID");
Object windowOwnerNameKey = immortal(kString, u"kCGWindowOwnerName");
Object windowNameKey = immortal(kString, u"kCGWindowName");
Object windowLayerKey = immortal(kString, u"kCGWindowLayer");
Object windowBoundsKey = immortal(kString, u"kCGWindowBounds");

CFTypeRef retainRef(CFTypeRef ref) {
    if (ref && !objectOf(ref)->immortal) ++objectOf(ref)->refs;
    return ref;
}

void releaseRef(CFTypeRef ref);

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

void releaseRef(CFTypeRef ref) {
    if (!ref) return;
    Object* object = objectOf(ref);
    if (object->immortal) return;
    if (object->refs <= 0) {
        ++badReleaseCount;
        return;
    }
    if (--object->refs == 0) freeObject(object);
}

// The fake's own strings are made with the backend's conversion, which the
// backend's tests check on its own; invalid UTF-8 makes the empty string.
std::u16string utf16Of(std::string_view utf8) {
    const std::optional<std::vector<uint16_t>> units = platform::macos::utf16FromUtf8(utf8);
    if (!units) return {};
    return std::u16string(units->begin(), units->end());
}

Attribute* findAttribute(Object* element, const std::u16string& name) {
    for (auto& attribute : element->attributes) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

Attribute& attributeOf(AXUIElementRef element, std::string_view name) {
    const std::u16string key = utf16Of(name);
    Object* object = objectOf(element);
    if (Attribute* found = findAttribute(object, key)) return *found;
    object->attributes.push_back(Attribute{key, kAXErrorSuccess, nullptr});
    return object->attributes.back();
}

bool sameKey(CFTypeRef a, CFTypeRef b) {
    if (a == b) return true;
    const Object* x = objectOf(a);
    const Object* y = objectOf(b);
    return x->type == kString && y->type == kString && x->text == y->text;
}

double numberValue(const Object* number) {
    return number->isFloat ? number->real : static_cast<double>(number->integer);
}

}  // namespace

int64_t liveObjects() { return live; }
int64_t badReleases() { return badReleaseCount; }

void reset() {
    callCounts = {};
    releaseRef(lastWrite);
    lastWrite = nullptr;
    releaseRef(hitElement);
    hitElement = nullptr;
    hitError = kAXErrorSuccess;
    loneSurrogate = LoneSurrogate::stops;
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

CFDictionaryRef dictionary(std::initializer_list<std::pair<CFTypeRef, CFTypeRef>> entries) {
    Object* object = make(kDictionary);
    for (const auto& [key, value] : entries) {
        object->entries.emplace_back(retainRef(key), retainRef(value));
    }
    return refOf<CFDictionaryRef>(object);
}

namespace {
AXValueRef boxed(AXValueType type, double first, double second, AXError error) {
    Object* object = make(kValue);
    object->boxType = type;
    object->first = first;
    object->second = second;
    object->boxedError = error;
    return refOf<AXValueRef>(object);
}
}  // namespace

AXValueRef boxedPoint(double x, double y) { return boxed(kAXValueTypeCGPoint, x, y, {}); }
AXValueRef boxedSize(double width, double height) {
    return boxed(kAXValueTypeCGSize, width, height, {});
}
AXValueRef boxedError(AXError error) { return boxed(kAXValueTypeAXError, 0, 0, error); }
AXValueRef boxedRange() { return boxed(static_cast<AXValueType>(4), 0, 0, {}); }
CFTypeRef nullObject() { return &nullInstance; }
AXUIElementRef element() { return refOf<AXUIElementRef>(make(kElement)); }

void setAttribute(AXUIElementRef element, std::string_view name, CFTypeRef value) {
    Attribute& attribute = attributeOf(element, name);
    retainRef(value);
    releaseRef(attribute.value);
    attribute.value = value;
    attribute.error = kAXErrorSuccess;
}

void setAttributeError(AXUIElementRef element, std::string_view name, AXError error) {
    Attribute& attribute = attributeOf(element, name);
    releaseRef(attribute.value);
    attribute.value = nullptr;
    attribute.error = error;
}

void setActionNames(AXUIElementRef element, CFArrayRef names) {
    Object* object = objectOf(element);
    retainRef(names);
    releaseRef(object->actionNames);
    object->actionNames = names;
}

void setActionNamesError(AXUIElementRef element, AXError error) {
    objectOf(element)->actionNamesError = error;
}
void setMultipleError(AXUIElementRef element, AXError error) {
    objectOf(element)->multipleError = error;
}
void setMultipleShort(AXUIElementRef element, size_t count) {
    objectOf(element)->multipleShort = count;
}
void setWriteResult(AXUIElementRef element, AXError result) {
    objectOf(element)->writeResult = result;
}

void setHit(AXError error, AXUIElementRef element) {
    retainRef(element);
    releaseRef(hitElement);
    hitElement = element;
    hitError = error;
}

void setLoneSurrogate(LoneSurrogate mode) { loneSurrogate = mode; }
const Calls& calls() { return callCounts; }
CFTypeRef lastWritten() { return lastWrite; }

}  // namespace drovane::apple_fake

using namespace drovane::apple_fake;

// ---- The declared API ---------------------------------------------------

struct CFArrayCallBacks {
    int unused;
};

extern "C" {

const CFArrayCallBacks kCFTypeArrayCallBacks{0};
const CFBooleanRef kCFBooleanTrue = refOf<CFBooleanRef>(&trueObject);
const CFStringRef kCGWindowNumber = refOf<CFStringRef>(&windowNumberKey);
const CFStringRef kCGWindowOwnerPID = refOf<CFStringRef>(&windowOwnerPidKey);
const CFStringRef kCGWindowOwnerName = refOf<CFStringRef>(&windowOwnerNameKey);
const CFStringRef kCGWindowName = refOf<CFStringRef>(&windowNameKey);
const CFStringRef kCGWindowLayer = refOf<CFStringRef>(&windowLayerKey);
const CFStringRef kCGWindowBounds = refOf<CFStringRef>(&windowBoundsKey);

CFTypeID CFGetTypeID(CFTypeRef cf) { return objectOf(cf)->type; }
CFTypeRef CFRetain(CFTypeRef cf) { return retainRef(cf); }
void CFRelease(CFTypeRef cf) {
    if (!cf) {
        ++badReleaseCount;  // the real one crashes
        return;
    }
    releaseRef(cf);
}
CFTypeID CFNullGetTypeID(void) { return kNull; }
// The fake hands out each element object itself, so identity is equality.
Boolean CFEqual(CFTypeRef cf1, CFTypeRef cf2) { return cf1 == cf2; }
CFHashCode CFHash(CFTypeRef cf) { return reinterpret_cast<CFHashCode>(cf); }

CFTypeID CFStringGetTypeID(void) { return kString; }
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
    return string(std::u16string(chars, chars + numChars));
}
CFIndex CFStringGetLength(CFStringRef theString) {
    return static_cast<CFIndex>(objectOf(theString)->text.size());
}
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding) { return length * 3; }

CFIndex CFStringGetBytes(CFStringRef theString, CFRange range, CFStringEncoding, UInt8,
                         Boolean, UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) {
    const std::u16string text =
        objectOf(theString)->text.substr(static_cast<size_t>(range.location),
                                         static_cast<size_t>(range.length));
    std::string out;
    size_t converted = 0;
    while (converted < text.size()) {
        const char16_t unit = text[converted];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        const bool paired = high && converted + 1 < text.size() &&
                            text[converted + 1] >= 0xDC00 && text[converted + 1] <= 0xDFFF;
        if ((high || low) && !paired && loneSurrogate == LoneSurrogate::stops) break;
        // A lone surrogate that is not refused comes out as its own three bytes.
        const char32_t c = paired ? 0x10000 + ((unit - 0xD800u) << 10) +
                                        (text[converted + 1] - 0xDC00u)
                                  : unit;
        utf8proc_uint8_t bytes[4];
        const auto length = static_cast<size_t>(
            utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes));
        if (static_cast<CFIndex>(out.size() + length) > maxBufLen) break;
        out.append(reinterpret_cast<const char*>(bytes), length);
        converted += paired ? 2 : 1;
    }
    if (buffer) std::memcpy(buffer, out.data(), out.size());
    if (usedBufLen) *usedBufLen = static_cast<CFIndex>(out.size());
    return static_cast<CFIndex>(converted);
}

void CFStringGetCharacters(CFStringRef theString, CFRange range, UniChar* buffer) {
    const std::u16string& text = objectOf(theString)->text;
    for (CFIndex i = 0; i < range.length; ++i) {
        buffer[i] = text[static_cast<size_t>(range.location + i)];
    }
}

CFTypeID CFNumberGetTypeID(void) { return kNumber; }
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType theType, const void* valuePtr) {
    if (theType == kCFNumberDoubleType) return real(*static_cast<const double*>(valuePtr));
    return integer(*static_cast<const int64_t*>(valuePtr));
}
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType theType, void* valuePtr) {
    const Object* object = objectOf(number);
    if (theType == kCFNumberDoubleType) {
        *static_cast<double*>(valuePtr) = numberValue(object);
        return true;
    }
    if (!object->isFloat) {
        *static_cast<int64_t*>(valuePtr) = object->integer;
        return true;
    }
    *static_cast<int64_t*>(valuePtr) = static_cast<int64_t>(object->real);
    return false;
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
const void* CFDictionaryGetValue(CFDictionaryRef theDict, const void* key) {
    for (const auto& [k, v] : objectOf(theDict)->entries) {
        if (sameKey(k, key)) return v;
    }
    return nullptr;
}

bool CGRectMakeWithDictionaryRepresentation(CFDictionaryRef dict, CGRect* rect) {
    double values[4];
    const char16_t* keys[4] = {u"X", u"Y", u"Width", u"Height"};
    for (int i = 0; i < 4; ++i) {
        const Object* found = nullptr;
        for (const auto& [k, v] : objectOf(dict)->entries) {
            if (objectOf(k)->type == kString && objectOf(k)->text == keys[i]) found = objectOf(v);
        }
        if (!found || found->type != kNumber) return false;
        values[i] = numberValue(found);
    }
    *rect = CGRect{{values[0], values[1]}, {values[2], values[3]}};
    return true;
}

CFArrayRef CGWindowListCopyWindowInfo(CGWindowListOption, CGWindowID) { return array({}); }

CFTypeID AXUIElementGetTypeID(void) { return kElement; }
AXUIElementRef AXUIElementCreateApplication(pid_t) { return element(); }

AXError AXUIElementCopyAttributeValue(AXUIElementRef element, CFStringRef attribute,
                                      CFTypeRef* value) {
    ++callCounts.singleReads;
    *value = nullptr;
    const Attribute* found = findAttribute(objectOf(element), objectOf(attribute)->text);
    if (!found) return kUnsupported;
    if (found->error != kAXErrorSuccess) return found->error;
    *value = retainRef(found->value);
    return kAXErrorSuccess;
}

AXError AXUIElementCopyMultipleAttributeValues(AXUIElementRef element, CFArrayRef attributes,
                                               AXCopyMultipleAttributeOptions,
                                               CFArrayRef* values) {
    ++callCounts.multipleReads;
    *values = nullptr;
    Object* object = objectOf(element);
    if (object->multipleError != kAXErrorSuccess) return object->multipleError;
    Object* list = make(kArray);
    for (CFTypeRef name : objectOf(attributes)->items) {
        if (list->items.size() >= object->multipleShort) break;
        const Attribute* found = findAttribute(object, objectOf(name)->text);
        if (found && found->error == kAXErrorSuccess) {
            list->items.push_back(retainRef(found->value ? found->value : nullObject()));
        } else {
            list->items.push_back(boxedError(found ? found->error : kUnsupported));
        }
    }
    *values = refOf<CFArrayRef>(list);
    return kAXErrorSuccess;
}

AXError AXUIElementCopyActionNames(AXUIElementRef element, CFArrayRef* names) {
    ++callCounts.actionNameReads;
    *names = nullptr;
    const Object* object = objectOf(element);
    if (object->actionNamesError != kAXErrorSuccess) return object->actionNamesError;
    *names = object->actionNames ? static_cast<CFArrayRef>(retainRef(object->actionNames))
                                 : array({});
    return kAXErrorSuccess;
}

AXError AXUIElementSetAttributeValue(AXUIElementRef element, CFStringRef attribute,
                                     CFTypeRef value) {
    ++callCounts.writes;
    retainRef(value);
    releaseRef(lastWrite);
    lastWrite = value;
    Object* object = objectOf(element);
    if (object->writeResult != kAXErrorSuccess) return object->writeResult;
    const std::u16string name = objectOf(attribute)->text;
    Attribute* found = findAttribute(object, name);
    if (!found) {
        object->attributes.push_back(Attribute{name, kAXErrorSuccess, nullptr});
        found = &object->attributes.back();
    }
    retainRef(value);
    releaseRef(found->value);
    found->value = value;
    found->error = kAXErrorSuccess;
    return kAXErrorSuccess;
}

AXError AXUIElementPerformAction(AXUIElementRef, CFStringRef) {
    ++callCounts.actions;
    return kAXErrorSuccess;
}

AXError AXUIElementCopyElementAtPosition(AXUIElementRef, float, float, AXUIElementRef* element) {
    *element = static_cast<AXUIElementRef>(retainRef(hitElement));
    return hitError;
}

Boolean AXIsProcessTrusted(void) { return true; }

CFTypeID AXValueGetTypeID(void) { return kValue; }
AXValueType AXValueGetType(AXValueRef value) { return objectOf(value)->boxType; }
Boolean AXValueGetValue(AXValueRef value, AXValueType theType, void* valuePtr) {
    const Object* object = objectOf(value);
    if (object->boxType != theType) return false;
    switch (theType) {
        case kAXValueTypeCGPoint:
            *static_cast<CGPoint*>(valuePtr) = CGPoint{object->first, object->second};
            return true;
        case kAXValueTypeCGSize:
            *static_cast<CGSize*>(valuePtr) = CGSize{object->first, object->second};
            return true;
        case kAXValueTypeAXError:
            *static_cast<AXError*>(valuePtr) = object->boxedError;
            return true;
    }
    return false;
}

// The Objective-C runtime knows no classes here, so activation finds no
// application and sends no message.
id objc_getClass(const char*) { return nullptr; }
SEL sel_registerName(const char*) { return nullptr; }
void objc_msgSend(void) {}

}  // extern "C"

// Stands in for the backend's appkit.cpp, which loads AppKit from where only
// a Mac has it: counts the requests, and reports AppKit loaded.
namespace drovane::platform::macos {
bool loadAppKit() {
    ++apple_fake::callCounts.appKitLoads;
    return true;
}
}  // namespace drovane::platform::macos
